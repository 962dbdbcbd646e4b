/*
 * Simulates playback with a clock instead of sound. Each voice stores when its current run began
 * and how many seconds it played before that, and whether it is alive is computed from these on
 * demand, so nothing has to be updated per frame. Ended voices stay in the map until the next Play
 * removes them, and queries treat them as over.
 */
#include "Engine/Audio/SilentAudioBackend.h"

#include "Engine/Core/Runtime.h"

namespace engine {

// Reads 0 while there is no current runtime, so voices do not advance then.
double SilentAudioBackend::Now() {
    auto* runtime = Runtime::TryCurrent();
    return runtime ? runtime->time().unscaledTime : 0.0;
}

AudioBackend::Voice SilentAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float gain, bool loop) {
    // Ended voices go here, so the map holds only what may still sound.
    std::erase_if(_voices, [this](const auto& entry) { return !IsAlive(entry.first); });
    Voice voice = NewVoiceId();
    _voices[voice] = VoiceState{clip, gain, loop, false, Now(), 0.0};
    return voice;
}

void SilentAudioBackend::Stop(Voice voice) { _voices.erase(voice); }

void SilentAudioBackend::SetPaused(Voice voice, bool paused) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !IsAlive(voice) || it->second.paused == paused) return;
    VoiceState& state = it->second;
    // Adds the seconds of this run: started at 10 and paused at 12 gives 2. Resuming at 20 moves
    // startedAt to 20, so at 21 the voice has played 2 + 1 = 3 seconds.
    if (paused) state.playedBefore += Now() - state.startedAt;
    else state.startedAt = Now();
    state.paused = paused;
}

void SilentAudioBackend::SetGain(Voice voice, float gain) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.gain = gain;
}

const SilentAudioBackend::VoiceState* SilentAudioBackend::Find(Voice voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

bool SilentAudioBackend::IsAlive(Voice voice) const {
    const VoiceState* state = Find(voice);
    if (!state) return false;
    if (state->loop || state->paused) return true;
    return state->playedBefore + (Now() - state->startedAt) < state->clip->length();
}

bool SilentAudioBackend::IsPlaying(Voice voice) const {
    const VoiceState* state = Find(voice);
    return state && !state->paused && IsAlive(voice);
}

float SilentAudioBackend::EffectiveGain(Voice voice) const {
    const VoiceState* state = Find(voice);
    return state && IsAlive(voice) ? state->gain * _masterGain : 0.0f;
}

std::vector<AudioBackend::Voice> SilentAudioBackend::aliveVoices() const {
    std::vector<Voice> alive;
    for (const auto& entry : _voices)
        if (IsAlive(entry.first)) alive.push_back(entry.first);
    return alive;
}

} // namespace engine
