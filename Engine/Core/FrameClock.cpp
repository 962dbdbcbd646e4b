/*
 * Turns real frame lengths into scaled time and splits that time into fixed steps. BeginFrame
 * comes first, because BeginFixedSteps adds the deltaTime it computed to a budget that carries
 * over between frames.
 */
#include "Engine/Core/FrameClock.h"

#include <algorithm>

namespace engine {

namespace {
// Fixed steps one frame may run at most; a longer frame loses the rest.
constexpr int kMaxFixedStepsPerFrame = 16;
}

void FrameClock::BeginFrame(float unscaledDeltaSeconds) {
    if (unscaledDeltaSeconds < 0) unscaledDeltaSeconds = 0;
    _state.unscaledDeltaTime = unscaledDeltaSeconds;
    // The cap applies before the scale: a 1 s frame with a cap of 0.25 and a scale of 2 gives 0.5.
    _state.deltaTime = std::min(unscaledDeltaSeconds, _state.maximumDeltaTime) * _state.timeScale;
    _state.unscaledTime += unscaledDeltaSeconds;
    _state.time += _state.deltaTime;
    _state.timeSinceLevelLoad += _state.deltaTime;
}

void FrameClock::BeginFixedSteps() noexcept {
    _fixedBudget += _state.deltaTime;
    // Saved because each fixed step overwrites deltaTime.
    _frameDelta = _state.deltaTime;
    _fixedSteps = 0;
}

bool FrameClock::BeginFixedStep() noexcept {
    const float step = _state.fixedDeltaTime;
    // The small tolerance keeps float rounding from delaying a step that is due.
    if (step <= 0 || _fixedBudget + 1e-6f < step || _fixedSteps >= kMaxFixedStepsPerFrame) return false;
    _fixedBudget -= step;
    ++_fixedSteps;
    _state.inFixedStep = true;
    _state.deltaTime = step;
    _state.fixedTime += step;
    return true;
}

void FrameClock::EndFixedStep() noexcept {
    _state.inFixedStep = false;
    _state.deltaTime = _frameDelta;
}

void FrameClock::EndFixedSteps() noexcept {
    // With a step of 0.02 and a budget of 0.40, 16 steps use 0.32 and the remaining 0.08 is
    // cleared entirely; a remainder of up to one step carries over.
    if (_fixedBudget > _state.fixedDeltaTime) _fixedBudget = 0;
}

} // namespace engine
