/*
 * Drives a looping music source and a one-shot effect source on an object that survives scene
 * loads. OnInitialize creates both, so it has to run before the other methods. Fades are
 * coroutines that step the music volume, clear themselves as the current fade and then call the
 * completion callback. _executeingRoutine identifies the running fade, and _currentBGMIndex is the
 * track that PlayBGM treats as already playing.
 */
#include "Managers/Audio/AudioManager.h"

#include <string>

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Managers/Config/AudioConfig.h"

namespace Torvask {
namespace {

/// Seconds of real time between two fade steps.
constexpr float kFadeStep = 1.0f / 30.0f;

/// Resumes in the first update at which `seconds` of real time have passed (time scale ignored).
engine::FrameWait WaitRealtime(float seconds, engine::CancellationToken token) {
    engine::Runtime* runtime = &engine::Runtime::Current();
    const double due = static_cast<double>(runtime->time().unscaledTime) + seconds;
    // The tolerance absorbs rounding. At 60 updates a second a 1/30 s step falls due on the second
    // update, and a tiny shortfall would otherwise delay it to the third.
    return engine::WaitUntil([runtime, due] { return runtime->time().unscaledTime + 1e-6 >= due; }, std::move(token));
}

/// The clip at `index` of `list`; throws ArgumentOutOfRangeException(`parameter`) outside it.
std::shared_ptr<engine::AudioClip> ClipAt(const AudioConfig::AudioListConfig* list, std::int32_t index, const char* parameter) {
    // A null list, passed when there is no config, counts as empty, so every index throws. With 3
    // entries, 0 to 2 pass; the entry returned may itself be null.
    const std::size_t count = list ? list->AudioList.size() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw engine::ArgumentOutOfRangeException(parameter, "Index " + std::to_string(index) + " is outside the clip list of " +
                                                                 std::to_string(count) + " entries.");
    return list->AudioList[static_cast<std::size_t>(index)];
}

} // namespace

void AudioManager::OnInitialize() {
    auto* host = engine::SceneObject::Create("~AudioManager");
    engine::Runtime::Current().DontDestroyOnLoad(*host);
    _hostObject = host;
    _behaviour = host->AddComponent<AudioBehaviour>();
    auto* bgm = host->AddComponent<engine::AudioSource>();
    bgm->SetLoop(true);
    auto* se = host->AddComponent<engine::AudioSource>();
    const auto config = AudioConfig::Instance();
    // A missing config counts as asking for a listener.
    if (!config || config->CreateAudioListener) host->AddComponent<engine::AudioListener>();
    bgm->SetPlayOnAwake(false);
    se->SetPlayOnAwake(false);
    _bgmSource = bgm;
    _seSource = se;
}

engine::AudioSource& AudioManager::Source(Type type) const { return type == Type::SE ? *_seSource : *_bgmSource; }

float AudioManager::GetVolume(Type type) const { return Source(type).volume(); }
void AudioManager::SetVolume(float volume, Type type) { Source(type).SetVolume(volume); }
void AudioManager::SetMute(bool mute, Type type) { Source(type).SetMute(mute); }

void AudioManager::SetMute(bool mute) {
    _bgmSource->SetMute(mute);
    _seSource->SetMute(mute);
}

bool AudioManager::IsMute(Type type) const { return Source(type).mute(); }

void AudioManager::StopFade() {
    if (!_executeingRoutine) return;
    // The field is emptied before Cancel, so whatever the cancellation sets off already sees no
    // current fade.
    auto routine = std::move(_executeingRoutine);
    _executeingRoutine.reset();
    routine->Cancel(); // the fade's wait ends quietly; its completion does not run
}

std::shared_ptr<engine::CancellationTokenSource> AudioManager::BeginFade() {
    _executeingRoutine = std::make_shared<engine::CancellationTokenSource>();
    return _executeingRoutine;
}

bool AudioManager::EndFade(const std::shared_ptr<engine::CancellationTokenSource>& routine) {
    // Compared by identity, so a fade that has been replaced cannot clear its successor's entry.
    if (_executeingRoutine != routine) return false;
    _executeingRoutine.reset();
    return true;
}

void AudioManager::StartTrack(Audio::BGM bgm) {
    const auto config = AudioConfig::Instance();
    // Looked up before the source is touched: when the index is out of range the exception leaves
    // the old clip in place.
    auto clip = ClipAt(config ? &config->BGM : nullptr, static_cast<std::int32_t>(bgm), "bgm");
    _bgmSource->SetClip(std::move(clip));
    _bgmSource->Play();
}

void AudioManager::PlayBGM(Audio::BGM bgm) {
    // Returns before StopFade, so a call for the current track leaves a running fade alone.
    if (static_cast<std::int32_t>(bgm) == _currentBGMIndex) return;
    _currentBGMIndex = static_cast<std::int32_t>(bgm);
    StopFade();
    StartTrack(bgm);
}

void AudioManager::StopBGM() {
    StopFade();
    _bgmSource->Stop();
    _bgmSource->SetClip(nullptr);
    // With -1 here, PlayBGM starts even the track that was just stopped; ChangeBGM relies on this.
    _currentBGMIndex = -1;
}

void AudioManager::PauseBGM() {
    StopFade();
    _bgmSource->Pause();
}

void AudioManager::ResumeBGM() {
    StopFade();
    _bgmSource->UnPause();
}

void AudioManager::ChangeBGM(Audio::BGM bgm) {
    StopBGM();
    PlayBGM(bgm);
}

void AudioManager::PlayBGMWithFade(Audio::BGM bgm, float fadeTime, std::function<void()> onCompleted) {
    _currentBGMIndex = static_cast<std::int32_t>(bgm);
    StopFade();
    // Unlike PlayBGM this has no check for the current track, so the same track starts over. It
    // comes before BeginFade, so a bad index leaves no fade registered.
    StartTrack(bgm);
    _bgmSource->SetVolume(0.0f);
    auto routine = BeginFade();
    FadeIn(fadeTime, std::move(onCompleted), routine).Forget(_behaviour.get());
}

void AudioManager::StopBGMWithFade(float fadeTime, std::function<void()> onCompleted) {
    StopFade();
    auto routine = BeginFade();
    FadeOut(fadeTime, std::move(onCompleted), routine).Forget(_behaviour.get());
}

void AudioManager::ChangeBGMWithFade(Audio::BGM bgm, float fadeTime, std::function<void()> onCompleted) {
    // The second half hangs on the first one's completion: cancelling the fade-out also drops the
    // new track and onCompleted. A fadeTime of 2 takes about 4 s of game time in all, and the
    // index of bgm is not checked until the fade-out has ended.
    StopBGMWithFade(fadeTime, [this, bgm, fadeTime, onCompleted = std::move(onCompleted)]() mutable {
        PlayBGMWithFade(bgm, fadeTime, std::move(onCompleted));
    });
}

std::shared_ptr<engine::AudioClip> AudioManager::GetPlayingBGMClip() const { return _bgmSource->clip(); }

void AudioManager::PlaySE(Audio::SE se) {
    const auto config = AudioConfig::Instance();
    auto clip = ClipAt(config ? &config->SE : nullptr, static_cast<std::int32_t>(se), "se");
    if (clip) _seSource->PlayOneShot(clip); // an entry that failed to load was reported with the config
}

void AudioManager::StopSE() { _seSource->Stop(); }

// The fades measure progress in game time (standing still while the time scale is 0) and step
// every 1/30 s of real time, the first step at once.

engine::Task<> AudioManager::FadeIn(float fadeTime, std::function<void()> onCompleted,
                                    std::shared_ptr<engine::CancellationTokenSource> routine) {
    const auto token = routine->Token();
    const float t0 = engine::Time::time();
    while (engine::Time::time() < t0 + fadeTime) {
        // With a fadeTime of 2, the volume is 0.25 after 0.5 s. A fadeTime of 0 or less never
        // enters the loop, so there is no division by zero.
        _bgmSource->SetVolume((engine::Time::time() - t0) / fadeTime);
        co_await WaitRealtime(kFadeStep, token);
    }
    // The last step usually falls short of the end, so the full volume is set outright.
    _bgmSource->SetVolume(1.0f);
    EndFade(routine);
    if (onCompleted) onCompleted();
}

engine::Task<> AudioManager::FadeOut(float fadeTime, std::function<void()> onCompleted,
                                     std::shared_ptr<engine::CancellationTokenSource> routine) {
    const auto token = routine->Token();
    const float t0 = engine::Time::time();
    // Read once, so every step scales the same base: from 0.8, half way through gives 0.4. Reading
    // it again in the loop would compound the reductions.
    const float startVolume = _bgmSource->volume();
    while (engine::Time::time() < t0 + fadeTime) {
        _bgmSource->SetVolume(startVolume * (1.0f - (engine::Time::time() - t0) / fadeTime));
        co_await WaitRealtime(kFadeStep, token);
    }
    // Lets PlayBGM start the same track again after the fade-out.
    _currentBGMIndex = -1;
    _bgmSource->Stop();
    // Ended before the callback, which may start the next fade: its StopFade then finds nothing to
    // cancel.
    EndFade(routine);
    if (onCompleted) onCompleted();
}

} // namespace Torvask
