#pragma once
#include "Engine/Core/TimeState.h"

namespace engine {

/// The clock of a runtime: advances its TimeState once per frame and once per fixed step. Owned by
/// Runtime and driven by its FrameLoop; game thread. Seconds throughout.
class FrameClock {
public:
    /// The clock's current readings (Runtime::time() hands out this one).
    TimeState& state() noexcept { return _state; }
    const TimeState& state() const noexcept { return _state; }

    /// Starts a frame whose real length is `unscaledDeltaSeconds` (negative counts as 0): scaled
    /// time advances by it, capped at maximumDeltaTime and times timeScale.
    void BeginFrame(float unscaledDeltaSeconds);
    /// Ends the frame: frameCount counts it.
    void EndFrame() noexcept { ++_state.frameCount; }

    /// Adds this frame's scaled time to the fixed-step budget (start of the fixed-update phase).
    void BeginFixedSteps() noexcept;
    /// Starts the next fixed step when the budget holds one (at most 16 a frame): deltaTime reads
    /// fixedDeltaTime and inFixedStep is set until EndFixedStep. False when no step is due.
    bool BeginFixedStep() noexcept;
    /// Ends the fixed step begun last: deltaTime reads the frame's again.
    void EndFixedStep() noexcept;
    /// Ends the fixed-update phase; what a long frame leaves beyond one step is dropped.
    void EndFixedSteps() noexcept;

    /// A scene has loaded: timeSinceLevelLoad starts again from 0.
    void RestartLevelTime() noexcept { _state.timeSinceLevelLoad = 0; }

private:
    TimeState _state;
    float _fixedBudget = 0.0f;
    float _frameDelta = 0.0f;
    int _fixedSteps = 0;
};

} // namespace engine
