// The audio manager's configuration resource "AudioConfig": the file under assets/Resources, its
// JSON, its fields and the clips it names (a real WAV, a broken one and a folder named like a clip
// sit in the scratch assets, so inputs reach the decoder's success and its refusals).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Core/AssetDatabaseTesting.h"
#include "Managers/Config/AudioConfig.h"
#include "tests/fuzz/FuzzSupport.h"
#include "Managers/Config/ConfigAssetTesting.h"

using engine::LogLevel;

namespace {
// A 16-bit mono WAV of eight silent samples at 8 kHz.
std::vector<std::uint8_t> TinyWav() {
    std::vector<std::uint8_t> bytes;
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    const std::uint32_t dataBytes = 16;
    text("RIFF"); u32(36 + dataBytes); text("WAVE");
    text("fmt "); u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    text("data"); u32(dataBytes);
    bytes.insert(bytes.end(), dataBytes, 0);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& world = fuzzing::World::Get();
    const auto wav = TinyWav();
    fuzzing::WriteInput(world.assets() / "Sounds" / "Tap.wav", wav.data(), wav.size());
    auto broken = wav;
    broken.resize(20); // cut inside the format chunk
    fuzzing::WriteInput(world.assets() / "Sounds" / "Broken.wav", broken.data(), broken.size());
    std::filesystem::create_directories(world.assets() / "Sounds" / "Folder.wav"); // a folder named like a clip
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    fuzzing::WriteInput(world.assets() / "Resources" / "AudioConfig.json", data, size);
    Torvask::ConfigAssetTesting::Reset<Torvask::AudioConfig>();
    engine::AssetDatabaseTesting::ClearCache();

    // Never throws: a refused file reads as null with a line naming it; a clip that fails is null.
    const auto config = Torvask::AudioConfig::Instance();
    if (!config) {
        FUZZ_CHECK(world.Count(LogLevel::Error) + world.Count(LogLevel::Warning) > 0, "a refused file is reported");
    } else {
        for (const auto* list : {&config->BGM, &config->SE})
            for (const auto& clip : list->AudioList)
                if (clip)
                    FUZZ_CHECK(clip->channels() > 0 && clip->frequency() > 0 && clip->samples() >= 0,
                               "a loaded clip has a shape");
    }
    // No secret check here: a clip that fails is named by its path, which is the file's content.
    Torvask::ConfigAssetTesting::Reset<Torvask::AudioConfig>();
    engine::AssetDatabaseTesting::ClearCache();
    return 0;
}
