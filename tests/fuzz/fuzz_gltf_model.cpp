// glTF models (assets/Models/*.gltf with a side buffer or embedded data, or .glb) through
// GltfLoader: every accessor, view, buffer, node, skin and clip of the file. A model loads and
// builds its object tree, or the file is refused with a DataFileException naming it; nothing is
// read outside a buffer (AddressSanitizer) and the file's text never shows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Content/GltfLoader.h"
#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Errors/Exceptions.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& world = fuzzing::World::Get();
    // The side buffer the seeds name ("Fuzz.bin"): 256 bytes counting up, so any view of it holds
    // valid floats and small indices.
    std::vector<std::uint8_t> buffer(256);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0x3f : i & 3);
    fuzzing::WriteInput(world.assets() / "Models" / "Fuzz.bin", buffer.data(), buffer.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    // A binary container goes where the game looks for one: the .glb beside no .gltf.
    const bool binary = size >= 4 && std::string(reinterpret_cast<const char*>(data), 4) == "glTF";
    const fs::path folder = world.assets() / "Models";
    const fs::path file = folder / (binary ? "Fuzz.glb" : "Fuzz.gltf");
    std::error_code ec;
    fs::remove(folder / (binary ? "Fuzz.gltf" : "Fuzz.glb"), ec);
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::AssetDatabaseTesting::ClearCache();

    // External buffers and images are named by their "uri", and an error that cannot read one names it.
    const bool secretInPath = fuzzing::SecretInPath(input, [](const std::string& key, const std::string&) { return key == "uri"; });
    const bool secretShown = secretInPath || fuzzing::SecretInKey(input);
    engine::SceneObject* root = nullptr;
    try {
        const auto model = engine::GltfLoader::Load("Models/Fuzz");
        FUZZ_CHECK(model != nullptr, "a loaded model is there");
        root = model->Instantiate();
        FUZZ_CHECK(root != nullptr, "a loaded model builds its object");
        if (!secretShown) world.ExpectSecretKept(input);
    } catch (const engine::DataFileException& e) {
        FUZZ_CHECK(e.File() == file.string(), "the error names the file, not '" + e.File() + "'");
        if (!secretShown) world.ExpectSecretKept(input, e.what());
    }
    if (root) engine::Object::Destroy(root);
    world.runtime().StepFrames(1);
    engine::AssetDatabaseTesting::ClearCache();
    return 0;
}
