// Timeline files (assets/Timelines/*.json) through TimelineAsset's loader: the tracks of every
// registered kind and their clips. A timeline loads with a finite length of 0 or more and clips
// of finite, non-negative times, or the file is refused with a DataFileException naming it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    engine::TimelineAsset::RegisterLoader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    const auto file = world.assets() / "Timelines" / "Fuzz.json";
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::AssetDatabaseTesting::ClearCache();

    // A member's name may show in the path of the error about it, and a clip's asset path in the
    // error that cannot load it.
    const bool secretInKey = fuzzing::SecretInKey(input);
    try {
        const auto timeline = engine::TimelineAsset::Load("Timelines/Fuzz");
        FUZZ_CHECK(std::isfinite(timeline->duration) && timeline->duration >= 0.0, "the length is finite and not negative");
        FUZZ_CHECK(timeline->file == file.string(), "the timeline knows its file");
        for (const auto& track : timeline->tracks) {
            FUZZ_CHECK(track != nullptr, "every track is there");
            for (const auto& clip : track->clips())
                FUZZ_CHECK(std::isfinite(clip.start) && clip.start >= 0.0 && std::isfinite(clip.duration) && clip.duration >= 0.0 &&
                               std::isfinite(clip.end()),
                           "clip '" + clip.displayName + "' has finite times of 0 or more");
        }
        if (!secretInKey) world.ExpectSecretKept(input);
    } catch (const engine::DataFileException& e) {
        FUZZ_CHECK(e.File() == file.string(), "the error names the file, not '" + e.File() + "'");
        if (!secretInKey && !fuzzing::SecretInAssetPath(input, e.what())) world.ExpectSecretKept(input, e.what());
    }
    engine::AssetDatabaseTesting::ClearCache();
    return 0;
}
