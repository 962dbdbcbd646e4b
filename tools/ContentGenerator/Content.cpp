/*
 * Generates the asset files: one PNG texture, a .gltf and .bin pair per model, and the templates.
 * WriteAll drives the order and gives each character a fresh GltfWriter, since the indices a
 * writer hands out are valid only within its own file.
 */
#include "tools/ContentGenerator/Content.h"

#include <stb_image_write.h>

#include "tools/ContentGenerator/Character.h"
#include "tools/ContentGenerator/StaticModels.h"
#include "tools/ContentGenerator/Templates.h"

namespace content {
namespace {
void WriteModel(OutputFolder& out, const std::string& assetPath, const GltfWriter& writer) {
    // The .gltf names its .bin relative to itself, so the folder is dropped: "Models/Player"
    // refers to "Player.bin". Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    const std::string name = assetPath.substr(assetPath.find_last_of('/') + 1);
    out.Write(assetPath + ".gltf", writer.Json(name + ".bin").dump(1) + "\n");
    out.Write(assetPath + ".bin", writer.Binary());
}

// Stage tiles: a soft two-tone checker with a light border per tile.
std::vector<std::uint8_t> StageTiles() {
    constexpr int size = 64;
    std::vector<std::uint8_t> rgb(size * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool odd = ((x / 32) + (y / 32)) % 2 != 0;
            // Only the low edges are light; the next square's border closes the far side, also
            // when the texture repeats.
            const bool border = x % 32 < 2 || y % 32 < 2;
            std::uint8_t* p = &rgb[(y * size + x) * 3];
            p[0] = border ? 210 : odd ? 92 : 120;
            p[1] = border ? 232 : odd ? 150 : 178;
            p[2] = border ? 236 : odd ? 160 : 186;
        }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int bytes) {
            auto* target = static_cast<std::vector<std::uint8_t>*>(context);
            // Appends, so output arriving in several pieces stays in order.
            target->insert(target->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + bytes);
        },
        &png, size, size, 3, rgb.data(), size * 3);
    return png;
}
} // namespace

void WriteAll(OutputFolder& out) {
    out.Write("Textures/StageTiles.png", StageTiles());
    for (const auto& character : Characters()) {
        GltfWriter writer;
        character.Write(writer);
        WriteModel(out, "Models/" + character.name, writer);
    }
    for (const auto& model : StaticModels()) WriteModel(out, model.assetPath, model.writer);
    WriteTemplates(out);
}

} // namespace content
