#pragma once
#include "Engine/Core/InputState.h"
#include "Engine/Core/KeyCode.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// Static access to the current runtime's input (game thread).
struct Input {
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool anyKeyDown();
};

} // namespace engine
