#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"

// Builds small 16-bit PCM WAV files in memory for the audio tests.
namespace test_wav {

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

/// The bytes of a WAV file holding `interleaved` 16-bit samples.
inline std::vector<std::uint8_t> Bytes(int frequency, int channels, const std::vector<std::int16_t>& interleaved) {
    std::vector<std::uint8_t> out;
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(frequency));
    Put32(out, static_cast<std::uint32_t>(frequency * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (auto s : interleaved) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

/// `frames` frames of `channels` samples, all `value`.
inline std::vector<std::int16_t> Constant(int frames, int channels, std::int16_t value) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), value);
}

/// A clip of `seconds` of a constant signal (mono, 8 kHz unless told).
inline std::shared_ptr<engine::AudioClip> Clip(float seconds, const std::string& name = "test", int frequency = 8000) {
    auto clip = engine::AudioClip::FromBytes(Bytes(frequency, 1, Constant(static_cast<int>(seconds * frequency), 1, 1000)), name);
    clip->name = name;
    return clip;
}

/// Writes `bytes` to `path`, creating folders.
inline void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace test_wav
