/*
 * Keeps the clock, blend weight, fade and end event of one playable thing, while subclasses supply
 * its length and pose. Advance moves the fade first, then the time, and raises the event last. A
 * fade runs on even when the state is not playing.
 */
#include "Engine/Animation/AnimationState.h"

#include <cmath>

namespace engine {

namespace {
const std::shared_ptr<AnimationClip> kNoClip;
}

AnimationState::AnimationState(AnimationPlayer& player, AnimationKey key, std::string name, bool looping)
    : _player(&player), _key(key), _name(std::move(name)), _looping(looping) {}

AnimationState::~AnimationState() = default;

const std::shared_ptr<AnimationClip>& AnimationState::clip() const { return kNoClip; }

void AnimationState::SetTime(float seconds) {
    if (std::isnan(seconds)) seconds = 0.0f;
    _time = seconds;
    // Only a time before the end re-arms the event: with length 2, setting 1.5 does, setting 2
    // does not.
    if (!_looping && _time < length()) _endRaised = false;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? _time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float value) { SetTime(value * length()); }

void AnimationState::SetWeight(float value) {
    _weight = std::isnan(value) ? 0.0f : value;
    _fading = false;
}

void AnimationState::Stop() {
    _weight = 0.0f;
    _fading = false;
    _playing = false;
    SetTime(0.0f);
}

void AnimationState::StartFade(float target, float rate) {
    // The negation also sends a NaN rate down the immediate path.
    if (!(rate > 0.0f) || _weight == target) {
        _weight = target;
        _fading = false;
        return;
    }
    _targetWeight = target;
    _fadeRate = rate;
    _fading = true;
}

void AnimationState::Advance(float deltaTime) {
    if (_fading) {
        const float step = _fadeRate * deltaTime;
        // Clamping makes the weight land exactly on the target, which the equality test below
        // needs: 0.9 plus a step of 0.2 gives 1.
        if (_weight < _targetWeight) _weight = std::min(_targetWeight, _weight + step);
        else _weight = std::max(_targetWeight, _weight - step);
        if (_weight == _targetWeight) _fading = false;
    }
    if (!_playing || deltaTime == 0.0f) return;
    const float before = _time;
    _time += deltaTime * _speed;
    const float len = length();
    bool reachedEnd = false;
    // With length 2, moving from 1.9 to 4.1 changes the pass number from 0 to 2 and still raises
    // one event.
    if (_looping) {
        // One raise per frame, however many passes the frame covered.
        if (len > 0.0f && _speed > 0.0f) reachedEnd = std::floor(_time / len) > std::floor(before / len);
    } else if (!_endRaised && _speed > 0.0f && _time >= len) {
        _endRaised = true;
        reachedEnd = true;
    }
    // Nothing is written after this call, so a handler's Stop or SetTime keeps its effect.
    if (reachedEnd) _events.OnEnd().Invoke();
}

} // namespace engine
