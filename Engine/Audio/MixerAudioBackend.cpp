/*
 * Plays clips on SDL_mixer channels and maps voice ids to channel numbers. Play fetches or decodes
 * the clip's chunk, clears the state of finished channels, starts the first free one and records a
 * new id there. Calls that take a voice search for its channel, so an id whose channel has been
 * cleared or reused finds nothing and has no effect.
 */
#include "Engine/Audio/MixerAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Engine/Core/Log.h"

namespace engine {

struct MixerAudioBackend::Decoded {
    std::weak_ptr<AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
    ~Decoded() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {
// Maps a gain of 0..1 to SDL_mixer's 0..128 with rounding: 0.3 gives 38.4 and so 38.
int ToMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("the audio device could not be opened: ") + Mix_GetError();
        // Undoes the steps that succeeded, once the error text has been read.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    Mix_AllocateChannels(kChannels);
    backend->_channels.resize(kChannels);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels must stop before _decoded.clear() frees the chunks they read, and both come before
    // the mixer closes.
    Mix_HaltChannel(-1);
    _channels.clear();
    _decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Decoded* MixerAudioBackend::DecodedFor(const std::shared_ptr<AudioClip>& clip) {
    // A clip that has gone frees its sound; its address may come back as another clip.
    std::erase_if(_decoded, [](const auto& entry) { return entry.second->clip.expired(); });
    // Indexing makes an empty slot for a new clip. A failed decode has to erase it again, because
    // the erase_if above reads through every entry.
    auto& slot = _decoded[clip.get()];
    if (slot) return slot.get();
    const auto& bytes = clip->encodedData();
    // The final 1 makes SDL_mixer close the stream, on failure too. The stream only points at the
    // clip's bytes, while the chunk holds its own samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        Debug::LogError("Audio clip '" + clip->name + "' could not be decoded: " + Mix_GetError());
        _decoded.erase(clip.get());
        return nullptr;
    }
    slot = std::make_unique<Decoded>();
    slot->clip = clip;
    slot->chunk = chunk;
    return slot.get();
}

AudioBackend::Voice MixerAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float gain, bool loop) {
    Decoded* decoded = DecodedFor(clip);
    if (!decoded) return 0;
    int free = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        // A paused channel counts as playing, so it is not taken. Clearing a finished one releases
        // its clip, and DecodedFor can then free the sound once nothing else holds that clip.
        if (Mix_Playing(ch)) continue;
        _channels[ch] = {};
        if (free < 0) free = ch;
    }
    if (free < 0) {
        Debug::LogWarning("Audio clip '" + clip->name + "' was not played: all " + std::to_string(kChannels) +
                          " voices are busy.");
        return 0;
    }
    // Only this thread starts channels, so the free channel stays free until it plays.
    Mix_Volume(free, ToMixVolume(gain));
    // SDL_mixer counts extra repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(free, decoded->chunk, loop ? -1 : 0) < 0) {
        Debug::LogError("Audio clip '" + clip->name + "' could not be played: " + Mix_GetError());
        return 0;
    }
    Voice voice = NewVoiceId();
    _channels[free] = ChannelState{voice, clip};
    return voice;
}

int MixerAudioBackend::ChannelOf(Voice voice) const {
    // Idle channels carry voice 0, so without this check an id of 0 would match one of them.
    if (voice == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (_channels[ch].voice == voice) return ch;
    return -1;
}

void MixerAudioBackend::Stop(Voice voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _channels[ch] = {};
}

void MixerAudioBackend::SetPaused(Voice voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

void MixerAudioBackend::SetGain(Voice voice, float gain) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, ToMixVolume(gain));
}

bool MixerAudioBackend::IsAlive(Voice voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch);
}

bool MixerAudioBackend::IsPlaying(Voice voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void MixerAudioBackend::SetMasterGain(float gain) { Mix_MasterVolume(ToMixVolume(gain)); }

} // namespace engine
