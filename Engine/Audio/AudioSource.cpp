/*
 * Drives one main voice and a list of one-shot voices on the current back end, holding only their
 * ids. An id of 0 means no voice, so calls on the main voice are guarded by it. Volume, mute and a
 * shot's own scale are folded into one gain per voice, which ApplyGains sends again whenever
 * volume or mute changes.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/FieldVisitor.h"

namespace engine {

AudioSource::~AudioSource() {
    // Destroyed outside the frame loop (the runtime going) without OnDisable: end the voices.
    if (_voice || !_oneShots.empty()) Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again returns before the stop below, so it does not cut off playback.
    if (clip == _clip) return;
    if (_voice) {
        AudioSystem::backend().Stop(_voice);
        _voice = 0;
    }
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyGains();
}

void AudioSource::ApplyGains() {
    auto& backend = AudioSystem::backend();
    if (_voice) backend.SetGain(_voice, GainFor(1.0f));
    for (const auto& shot : _oneShots) backend.SetGain(shot.voice, GainFor(shot.scale));
}

// Drops the shots whose voice has ended. Paused shots still count as alive and stay, so UnPause
// can reach them.
void AudioSource::PruneOneShots() {
    auto& backend = AudioSystem::backend();
    std::erase_if(_oneShots, [&](const OneShot& shot) { return !backend.IsAlive(shot.voice); });
}

void AudioSource::Play() {
    auto& backend = AudioSystem::backend();
    if (_voice) backend.Stop(_voice);
    _voice = _clip ? backend.Play(_clip, GainFor(1.0f), _loop) : 0;
}

void AudioSource::Stop() {
    auto& backend = AudioSystem::backend();
    if (_voice) backend.Stop(_voice);
    _voice = 0;
    for (const auto& shot : _oneShots) backend.Stop(shot.voice);
    _oneShots.clear();
}

void AudioSource::Pause() {
    auto& backend = AudioSystem::backend();
    if (_voice) backend.SetPaused(_voice, true);
    for (const auto& shot : _oneShots) backend.SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    auto& backend = AudioSystem::backend();
    if (_voice) backend.SetPaused(_voice, false);
    for (const auto& shot : _oneShots) backend.SetPaused(shot.voice, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) throw ArgumentNullException("clip");
    PruneOneShots();
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    // The shot keeps its own clamped scale so that ApplyGains can recompute its gain later: volume
    // 0.5 with scale 0.4 gives 0.2, and raising the volume to 1 gives 0.4. A voice of 0 did not
    // start and is not stored.
    if (auto voice = AudioSystem::backend().Play(clip, GainFor(scale), false)) _oneShots.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
    auto& backend = AudioSystem::backend();
    if (_voice && backend.IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& shot) { return backend.IsPlaying(shot.voice); });
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "clip", _clip);
    Field(visitor, "volume", _volume);
    Field(visitor, "mute", _mute);
    Field(visitor, "loop", _loop);
    Field(visitor, "playOnAwake", _playOnAwake);
}

} // namespace engine
