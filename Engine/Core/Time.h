#pragma once
#include "Engine/Core/TimeState.h"

namespace engine {

/// Static access to the current runtime's clock (game thread).
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    /// Real time since start-up (the sum of the real frame times).
    static float realtimeSinceStartup();
    static float timeScale();
    /// Sets the time scale; negative values throw ArgumentOutOfRangeException("value").
    static void SetTimeScale(float value);
    static float fixedDeltaTime();
    static float timeSinceLevelLoad();
    static long frameCount();
};

} // namespace engine
