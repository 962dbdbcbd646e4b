// The level catalogue (assets/Levels/LevelMasters.json) through its loader, then the catalogue it
// builds: every progression index must map to one of its levels.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Game/LevelMastersAsset.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    const auto file = world.assets() / (std::string(Vortane::LevelMastersAsset::kDefaultPath) + ".json");
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::shared_ptr<Vortane::LevelMastersAsset> asset;
    try {
        asset = Vortane::LevelMastersAsset::Load();
    } catch (const engine::DataFileException& e) {
        FUZZ_CHECK(e.File() == file.string(), "the error names the file, not '" + e.File() + "'");
        world.ExpectSecretKept(input, e.what());
        return 0;
    }
    world.ExpectSecretKept(input);
    const auto catalogue = asset->masters();
    FUZZ_CHECK(catalogue && catalogue->Count() >= 1, "a loaded catalogue holds a level");
    FUZZ_CHECK(catalogue->shuffleSeed >= 1, "the shuffle seed is in bounds");
    const std::int32_t count = catalogue->Count();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The first pass, the turn into the cycles, a few cycles on, and the far end of the counting.
    for (std::int32_t index : {0, count - 1, count, count + 1, 3 * count + 2, kMax / 2, kMax - 1, kMax}) {
        if (index < 0) continue;
        const auto& entry = catalogue->Pick(index); // throws, and so fails the run, when out of range
        FUZZ_CHECK(entry != nullptr && catalogue->Contains(entry), "progression index " + std::to_string(index));
    }
    return 0;
}
