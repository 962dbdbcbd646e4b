#pragma once
#include <map>
#include <memory>
#include <vector>

#include "Engine/Audio/AudioBackend.h"

namespace engine {

/// A back end that plays nothing but keeps time like a real one: a voice that does not loop ends
/// once its clip's length has passed on the engine's real-time clock (the current runtime's
/// unscaled time; paused voices do not advance). Used by tests and when no audio device opens.
/// Game thread.
class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    Voice Play(const std::shared_ptr<AudioClip>& clip, float gain, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;
    bool IsAlive(Voice voice) const override;
    void SetMasterGain(float gain) override { _masterGain = gain; }

    /// The gain `voice` would sound at (its own gain times the master gain); 0 for a voice that
    /// is not alive.
    float EffectiveGain(Voice voice) const;
    /// The voices alive (playing or paused), oldest first.
    std::vector<Voice> aliveVoices() const;

private:
    struct VoiceState {
        std::shared_ptr<AudioClip> clip;
        float gain = 1.0f;
        bool loop = false;
        bool paused = false;
        double startedAt = 0.0; // clock reading when it last ran on
        double playedBefore = 0.0; // seconds played before the last pause
    };
    static double Now();
    const VoiceState* Find(Voice voice) const;
    std::map<Voice, VoiceState> _voices;
    float _masterGain = 1.0f;
};

} // namespace engine
