/*
 * Forwards each static query to the InputState of the runtime that Runtime::Current() returns at
 * the time of the call. Nothing is cached here, so answers change only when that runtime's input
 * state does, and a current runtime is needed.
 */
#include "Engine/Core/Input.h"

#include "Engine/Core/Runtime.h"

namespace engine {

bool Input::GetMouseButtonDown(int button) { return Runtime::Current().input().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Runtime::Current().input().GetMouseButtonUp(button); }
bool Input::GetMouseButton(int button) { return Runtime::Current().input().GetMouseButton(button); }
Vector3 Input::mousePosition() { return Runtime::Current().input().mousePosition(); }
bool Input::GetKeyDown(KeyCode key) { return Runtime::Current().input().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Runtime::Current().input().GetKeyUp(key); }
bool Input::GetKey(KeyCode key) { return Runtime::Current().input().GetKey(key); }
bool Input::anyKeyDown() { return Runtime::Current().input().anyKeyDown(); }

} // namespace engine
