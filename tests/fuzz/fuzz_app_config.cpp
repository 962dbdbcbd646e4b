// The kit's configuration resource "AppConfig" as the game reads it: the file under
// assets/Resources, its JSON and every field of the record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Managers/Config/AppConfig.h"
#include "tests/fuzz/FuzzSupport.h"
#include "Managers/Config/ConfigAssetTesting.h"

using engine::LogLevel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    fuzzing::WriteInput(world.assets() / "Resources" / "AppConfig.json", data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>();

    // Never throws: a refused file reads as null with a line naming it, bad fields keep defaults.
    const auto config = Torvask::AppConfig::Instance();
    if (!config) {
        FUZZ_CHECK(world.Count(LogLevel::Error) + world.Count(LogLevel::Warning) > 0, "a refused file is reported");
    } else {
        FUZZ_CHECK(Torvask::AppConfig::Instance() == config, "a loaded configuration is kept");
        for (const auto* platform : {&config->MAXAds.IOS, &config->MAXAds.Android})
            for (const auto& unit : platform->AdUnitList)
                FUZZ_CHECK(static_cast<int>(unit.AdType) >= 0 && static_cast<int>(unit.AdSize) >= 0,
                           "enumerations hold members");
    }
    // The SDK key is a secret: nothing read from the file shows in the log.
    world.ExpectSecretKept(input);
    Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>();
    return 0;
}
