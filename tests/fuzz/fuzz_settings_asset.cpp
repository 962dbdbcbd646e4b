// The game's settings asset (assets/Settings/ApplicationSettings.json) through its loader: the
// file, its JSON and every settings record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Game/ApplicationSettingsAsset.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    const auto file = world.assets() / (std::string(Vortane::ApplicationSettingsAsset::kDefaultPath) + ".json");
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Either the settings, within their authoring bounds, or a DataFileException naming the file;
    // anything else escapes and libFuzzer records it.
    try {
        const auto asset = Vortane::ApplicationSettingsAsset::Load();
        const auto& game = asset->settings().game();
        FUZZ_CHECK(std::isfinite(game.comboDuration()) && game.comboDuration() >= 0.0f, "combo duration in bounds");
        FUZZ_CHECK(game.startComboCount() >= 1, "start combo count in bounds");
        world.ExpectSecretKept(input);
    } catch (const engine::DataFileException& e) {
        FUZZ_CHECK(e.File() == file.string(), "the error names the file, not '" + e.File() + "'");
        world.ExpectSecretKept(input, e.what());
    }
    return 0;
}
