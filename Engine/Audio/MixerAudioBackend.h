#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioBackend.h"

namespace engine {

/// The game's back end: SDL_mixer on the system's audio device (48 kHz, 16-bit stereo, 32 voices).
/// Clips are decoded by SDL_mixer the first time they play and kept decoded while they live.
/// Game thread.
class MixerAudioBackend final : public AudioBackend {
public:
    /// Opens the audio device (the driver SDL picks, or $SDL_AUDIODRIVER); null with the reason in
    /// `error` when it cannot.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* name() const override { return "SDL_mixer"; }
    Voice Play(const std::shared_ptr<AudioClip>& clip, float gain, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;
    bool IsAlive(Voice voice) const override;
    void SetMasterGain(float gain) override;

    /// Output rate of the device (Hz).
    static constexpr int kFrequency = 48000;
    /// Voices that can sound at once.
    static constexpr int kChannels = 32;

private:
    MixerAudioBackend() = default;
    struct Decoded;
    /// The channel that `voice` plays on, or -1.
    int ChannelOf(Voice voice) const;
    Decoded* DecodedFor(const std::shared_ptr<AudioClip>& clip);

    struct ChannelState {
        Voice voice = 0;
        std::shared_ptr<AudioClip> clip; // keeps the clip (and its decoded sound) alive while it plays
    };
    std::vector<ChannelState> _channels;
    std::map<const AudioClip*, std::unique_ptr<Decoded>> _decoded;
};

} // namespace engine
