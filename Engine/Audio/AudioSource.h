#pragma once
#include <memory>
#include <vector>

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"

namespace engine {

/// Plays its clip (once or looping) and any number of overlapping one-shots through the audio
/// system's back end, at its volume, unless muted. Stop, pause and the volume reach the one-shots
/// too. A source stops when it is disabled or destroyed. Game thread.
class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    /// The clip Play plays; may be null.
    const std::shared_ptr<AudioClip>& clip() const noexcept { return _clip; }
    /// Sets the clip (null clears it); a different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Volume, 0..1.
    float volume() const noexcept { return _volume; }
    /// Sets the volume, clamped to 0..1; applies at once to everything playing.
    void SetVolume(float volume);
    /// Whether the source is muted (it plays on, unheard).
    bool mute() const noexcept { return _mute; }
    /// Mutes or unmutes everything the source plays.
    void SetMute(bool mute);
    /// Whether Play loops the clip.
    bool loop() const noexcept { return _loop; }
    /// Sets looping; takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    /// Whether the clip plays by itself each time the source becomes active and enabled.
    bool playOnAwake() const noexcept { return _playOnAwake; }
    /// Sets playOnAwake (true by default).
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    /// Plays the clip from its beginning (restarting it if it plays or is paused); nothing without
    /// a clip.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    /// Resumes what Pause held.
    void UnPause();
    /// Plays `clip` once over whatever plays already, at volume x `volumeScale` (clamped to 0..1).
    /// Throws ArgumentNullException("clip") for a null clip.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// Whether the clip or a one-shot is sounding now (false while paused).
    bool isPlaying() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float scale;
    };
    float GainFor(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void ApplyGains();
    void PruneOneShots();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = true;
    AudioBackend::Voice _voice = 0;
    std::vector<OneShot> _oneShots;
};

} // namespace engine
