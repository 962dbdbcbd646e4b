/*
 * Turns WAV or Ogg Vorbis data into clips and registers the loader that the asset database uses
 * for them. A load resolves the asset path to a file, reads it whole, recognises the format by its
 * leading bytes and lets the matching decoder supply channels, rate and length. The clip keeps the
 * encoded bytes, not decoded samples. Bad data travels as DataFileException up to the loader,
 * which logs it and returns null.
 */
#include "Engine/Audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"

namespace engine {
namespace {

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t offset, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, tag, n) == 0;
}

// Every audio clip loads through the asset database by path.
const bool g_loaderRegistered = [] {
    AssetDatabase::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<Asset> {
        auto file = AudioClip::ResolveAssetPath(Resources::AssetsRoot(), path);
        if (file.empty()) {
            Debug::LogError("Audio clip path '" + path + "' is refused: paths are relative and stay inside the assets folder.");
            return nullptr;
        }
        try {
            auto clip = AudioClip::FromFile(file);
            // The name is the file name without folder or extension: "sfx/hit.ogg" becomes "hit".
            clip->name = std::filesystem::path(path).stem().string();
            return clip;
        } catch (const DataFileException& e) {
            Debug::LogError(std::string("Audio clip '") + path + "' could not be loaded: " + e.what());
            return nullptr;
        }
    });
    return true;
}();

} // namespace

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> bytes, const std::string& source) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    // Bytes 4 to 7 hold the RIFF chunk size and are skipped; StartsWith checks the length first,
    // so data too short for a tag simply does not match.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
        SDL_AudioSpec wav{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The argument 1 makes SDL close `rw` itself, on failure too, so no path here has to free
        // it.
        if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length))
            throw DataFileException(source, "", std::string("malformed WAV data: ") + SDL_GetError());
        // The decoded samples can go at once: only their byte count, already in `length`, is
        // needed below.
        SDL_FreeWAV(buffer);
        // One frame holds a sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so
        // 176400 bytes count as 44100 samples. The check below also keeps that division from
        // dividing by zero.
        const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
        if (frameBytes <= 0 || wav.freq <= 0) throw DataFileException(source, "", "WAV data without channels or rate");
        clip->_encoding = Encoding::Wav;
        clip->_channels = wav.channels;
        clip->_frequency = wav.freq;
        clip->_samples = static_cast<int>(length / static_cast<Uint32>(frameBytes));
    } else if (StartsWith(bytes, 0, "OggS")) {
        int error = 0;
        stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
        if (!vorbis) throw DataFileException(source, "", "malformed Ogg Vorbis data (decoder error " + std::to_string(error) + ")");
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
        const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis);
        stb_vorbis_close(vorbis);
        clip->_encoding = Encoding::OggVorbis;
        clip->_channels = info.channels;
        clip->_frequency = static_cast<int>(info.sample_rate);
        clip->_samples = static_cast<int>(frames);
    } else {
        throw DataFileException(source, "", "not a WAV or Ogg Vorbis file");
    }
    // Moved only now, since both decoders read straight from this buffer.
    clip->_bytes = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileException(path.string(), "", "the file does not exist or cannot be read");
    std::vector<std::uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // A folder opens like a file and fails on the first read; so does a file whose read breaks off.
        throw DataFileException(path.string(), "", "the file cannot be read");
    }
    return FromBytes(std::move(bytes), path.string());
}

std::filesystem::path AudioClip::ResolveAssetPath(const std::filesystem::path& assetsRoot, const std::string& path) {
    // An empty result means the path is refused, which the loader tests before it opens anything.
    if (!Resources::IsInsideAssets(path)) return {};
    std::filesystem::path relative(path);
    // A path with an extension is taken as it stands, without checking that the file exists;
    // FromFile finds that out.
    if (relative.has_extension()) return assetsRoot / relative;
    // The order decides when both files exist: "hit" resolves to "hit.wav" before "hit.ogg".
    for (const char* extension : {".wav", ".ogg"}) {
        auto candidate = assetsRoot / (path + extension);
        // With an error code, exists() reports a failed lookup as false instead of throwing, and
        // the search goes on.
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return assetsRoot / (path + ".wav"); // reported as missing by the caller
}

} // namespace engine
