#pragma once

namespace engine {

/// The readings of a runtime's clock (FrameClock advances them). Scaled time follows `timeScale`;
/// unscaled time is the real frame time given to the frame loop. Seconds throughout.
struct TimeState {
    float deltaTime = 0.0f;            ///< scaled, capped at maximumDeltaTime x timeScale
    float unscaledDeltaTime = 0.0f;    ///< real time of the frame, uncapped
    float time = 0.0f;                 ///< scaled time since start
    float unscaledTime = 0.0f;         ///< real time since start
    float timeScale = 1.0f;            ///< 0 pauses scaled time
    float fixedDeltaTime = 0.02f;      ///< length of one fixed step
    float maximumDeltaTime = 0.3333333f;
    float timeSinceLevelLoad = 0.0f;   ///< scaled time since the current scene loaded
    float fixedTime = 0.0f;            ///< scaled time at the current fixed step
    bool inFixedStep = false;
    long frameCount = 0;               ///< frames completed since start
};

} // namespace engine
