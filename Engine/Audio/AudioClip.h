#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Asset.h"

namespace engine {

/// A sound loaded from a WAV or Ogg Vorbis file: the encoded bytes (decoded by the audio back end
/// when it first plays the clip) and the stream's shape. Loaded by asset path through
/// `AssetDatabase::Load<AudioClip>("Sounds/hit")`, which reads assets/Sounds/hit.wav or .ogg.
/// Immutable once made; shared between sources.
class AudioClip final : public Asset {
public:
    /// The container of the encoded bytes.
    enum class Encoding { Wav, OggVorbis };

    ~AudioClip() override;

    /// A clip from the bytes of a WAV or Ogg Vorbis file; `source` names the data in errors.
    /// Throws DataFileException (naming `source`) when the bytes are neither or are malformed.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<std::uint8_t> bytes, const std::string& source);
    /// A clip from the file at `path`; throws DataFileException naming the file when it is
    /// missing, unreadable or malformed.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path);
    /// The file an asset path maps to under `assetsRoot` (the path as given when it has an
    /// extension, else the first of .wav and .ogg that exists); empty for a path that is absolute
    /// or climbs out with "..".
    static std::filesystem::path ResolveAssetPath(const std::filesystem::path& assetsRoot, const std::string& path);

    /// Interleaved channels (1 mono, 2 stereo).
    int channels() const noexcept { return _channels; }
    /// Sample frames per second (Hz).
    int frequency() const noexcept { return _frequency; }
    /// Length in sample frames (one frame holds a sample of each channel).
    int samples() const noexcept { return _samples; }
    /// Length in seconds.
    float length() const noexcept { return _frequency > 0 ? static_cast<float>(_samples) / _frequency : 0.0f; }
    /// How the bytes are encoded.
    Encoding encoding() const noexcept { return _encoding; }
    /// The file's bytes, for the back end's decoder.
    const std::vector<std::uint8_t>& encodedData() const noexcept { return _bytes; }

private:
    AudioClip() = default;
    std::vector<std::uint8_t> _bytes;
    Encoding _encoding = Encoding::Wav;
    int _channels = 0;
    int _frequency = 0;
    int _samples = 0;
};

} // namespace engine
