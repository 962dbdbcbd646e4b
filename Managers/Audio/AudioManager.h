#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Managers/Audio/Audio.h"
#include "Managers/Framework/SimpleManagerBase.h"

namespace Torvask {

/// Plays one music track at a time, with optional linear fades, and overlapping one-shot sound
/// effects, from the clip lists of the AudioConfig asset. Its two sources sit on a persistent
/// object "~AudioManager". At most one fade runs; the music operations stop it first. Game thread.
class AudioManager : public SimpleManagerBase<AudioManager> {
public:
    /// The default fade time (seconds).
    static constexpr float DefaultFadeTime = 1.0f;

    /// Which source an operation addresses: SE the effects, any other value the music.
    enum class Type : std::int32_t { BGM = 0, SE = 1 };

    /// The empty component on the audio object that the fades run on (they end with it).
    class AudioBehaviour final : public engine::Behaviour {
        ENGINE_COMPONENT(AudioBehaviour)
    };

    AudioManager() = default;

    /// The addressed source's volume (0..1).
    float GetVolume(Type type = Type::BGM) const;
    /// Sets the addressed source's volume (clamped to 0..1); a running fade goes on stepping it.
    void SetVolume(float volume, Type type = Type::BGM);
    /// Mutes or unmutes the addressed source.
    void SetMute(bool mute, Type type);
    /// Mutes or unmutes both sources.
    void SetMute(bool mute);
    /// Whether the addressed source is muted.
    bool IsMute(Type type) const;

    /// Plays music track `bgm` unless it is the current one (which keeps playing). Throws
    /// ArgumentOutOfRangeException("bgm") outside the music list, after the track was made current
    /// and the fade stopped.
    void PlayBGM(Audio::BGM bgm);
    /// Stops the music and clears its clip; no track is current afterwards.
    void StopBGM();
    /// Pauses the music (and the fade, which does not resume).
    void PauseBGM();
    /// Resumes the paused music (stopping the fade).
    void ResumeBGM();
    /// StopBGM, then PlayBGM: restarts even the track already playing.
    void ChangeBGM(Audio::BGM bgm);
    /// Plays track `bgm` from volume 0 and fades it in over `fadeTime` seconds of game time;
    /// `onCompleted` (may be empty) runs when the fade has reached 1. A fade time of 0 or less
    /// completes inside the call. Throws as PlayBGM.
    void PlayBGMWithFade(Audio::BGM bgm, float fadeTime = DefaultFadeTime, std::function<void()> onCompleted = {});
    /// Fades the music out from its volume over `fadeTime` seconds of game time, then stops it
    /// (keeping its clip and the last stepped volume) and runs `onCompleted` (may be empty).
    void StopBGMWithFade(float fadeTime = DefaultFadeTime, std::function<void()> onCompleted = {});
    /// Fades the music out, then fades track `bgm` in, each over `fadeTime`; then `onCompleted`.
    void ChangeBGMWithFade(Audio::BGM bgm, float fadeTime = DefaultFadeTime, std::function<void()> onCompleted = {});
    /// The music source's clip; null after StopBGM or before any track.
    std::shared_ptr<engine::AudioClip> GetPlayingBGMClip() const;
    /// Plays effect `se` once over the effects already playing. Throws
    /// ArgumentOutOfRangeException("se") outside the effect list.
    void PlaySE(Audio::SE se);
    /// Stops every effect.
    void StopSE();

protected:
    /// Builds the persistent audio object with its sources (and a listener when AudioConfig asks).
    void OnInitialize() override;

private:
    engine::AudioSource& Source(Type type) const;
    void StopFade();
    /// Makes a new fade current and returns its cancellation; the fade runs on the behaviour.
    std::shared_ptr<engine::CancellationTokenSource> BeginFade();
    /// Whether `routine` is still the current fade; clears it when so (the fade's own end).
    bool EndFade(const std::shared_ptr<engine::CancellationTokenSource>& routine);
    engine::Task<> FadeIn(float fadeTime, std::function<void()> onCompleted,
                          std::shared_ptr<engine::CancellationTokenSource> routine);
    engine::Task<> FadeOut(float fadeTime, std::function<void()> onCompleted,
                           std::shared_ptr<engine::CancellationTokenSource> routine);
    /// Sets entry `bgm` of the music list as the music clip and plays it.
    void StartTrack(Audio::BGM bgm);

    engine::Handle<engine::AudioSource> _bgmSource;
    engine::Handle<engine::AudioSource> _seSource;
    std::shared_ptr<engine::CancellationTokenSource> _executeingRoutine; // the running fade, if any
    engine::Handle<engine::SceneObject> _hostObject;
    engine::Handle<AudioBehaviour> _behaviour;
    std::int32_t _currentBGMIndex = -1;
};

} // namespace Torvask
