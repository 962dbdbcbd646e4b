#include "Engine/Core/Input.h"

#include <map>

#include "Engine/Core/Runtime.h"

namespace engine {

KeyCode KeyCodeFromName(const std::string& name) {
    static const std::map<std::string, KeyCode> names = [] {
        std::map<std::string, KeyCode> m;
        for (int i = 0; i < 26; ++i)
            m[std::string(1, static_cast<char>('A' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
        for (int i = 0; i < 10; ++i)
            m["Alpha" + std::to_string(i)] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
        for (int i = 0; i < 12; ++i)
            m["F" + std::to_string(i + 1)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
        m["Space"] = KeyCode::Space;
        m["Return"] = KeyCode::Return;
        m["Escape"] = KeyCode::Escape;
        m["Backspace"] = KeyCode::Backspace;
        m["Tab"] = KeyCode::Tab;
        m["LeftShift"] = KeyCode::LeftShift;
        m["RightShift"] = KeyCode::RightShift;
        m["LeftControl"] = KeyCode::LeftControl;
        m["RightControl"] = KeyCode::RightControl;
        m["UpArrow"] = KeyCode::UpArrow;
        m["DownArrow"] = KeyCode::DownArrow;
        m["LeftArrow"] = KeyCode::LeftArrow;
        m["RightArrow"] = KeyCode::RightArrow;
        return m;
    }();
    auto it = names.find(name);
    return it == names.end() ? KeyCode::None : it->second;
}

namespace {
template <class Array>
bool Valid(const Array& a, int index) {
    return index >= 0 && index < static_cast<int>(a.size());
}
} // namespace

bool InputState::GetMouseButtonDown(int button) const { return Valid(_buttons, button) && _buttons[button].down; }
bool InputState::GetMouseButtonUp(int button) const { return Valid(_buttons, button) && _buttons[button].up; }
bool InputState::GetMouseButton(int button) const { return Valid(_buttons, button) && _buttons[button].held; }
bool InputState::GetKeyDown(KeyCode key) const { return Valid(_keys, static_cast<int>(key)) && _keys[static_cast<int>(key)].down; }
bool InputState::GetKeyUp(KeyCode key) const { return Valid(_keys, static_cast<int>(key)) && _keys[static_cast<int>(key)].up; }
bool InputState::GetKey(KeyCode key) const { return Valid(_keys, static_cast<int>(key)) && _keys[static_cast<int>(key)].held; }

bool InputState::anyKeyDown() const {
    for (auto& b : _buttons)
        if (b.down) return true;
    for (auto& k : _keys)
        if (k.down) return true;
    return false;
}

void InputState::PressPointer(int button) {
    if (!Valid(_buttons, button)) return;
    _buttons[button].raw = true;
    _buttons[button].pressedSinceFrame = true;
}

void InputState::ReleasePointer(int button) {
    if (!Valid(_buttons, button)) return;
    _buttons[button].raw = false;
    _buttons[button].releasedSinceFrame = true;
}

void InputState::PressKey(KeyCode key) {
    int i = static_cast<int>(key);
    if (!Valid(_keys, i)) return;
    _keys[i].raw = true;
    _keys[i].pressedSinceFrame = true;
}

void InputState::ReleaseKey(KeyCode key) {
    int i = static_cast<int>(key);
    if (!Valid(_keys, i)) return;
    _keys[i].raw = false;
    _keys[i].releasedSinceFrame = true;
}

void InputState::Advance(Button& b) {
    // A press and a release that both fall between two frames show in two frames, in order.
    b.down = b.up = false;
    if (b.held) {
        if (b.releasedSinceFrame || !b.raw) {
            b.up = true;
            b.held = false;
            b.releasedSinceFrame = false;
            if (!b.raw) b.pressedSinceFrame = false;
        }
    } else if (b.pressedSinceFrame || b.raw) {
        b.down = true;
        b.held = true;
        b.pressedSinceFrame = false;
        if (b.raw) b.releasedSinceFrame = false;
    }
}

void InputState::BeginFrame() {
    _position = _rawPosition;
    for (auto& b : _buttons) Advance(b);
    for (auto& k : _keys) Advance(k);
}

bool Input::GetMouseButtonDown(int button) { return Runtime::Current().input().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Runtime::Current().input().GetMouseButtonUp(button); }
bool Input::GetMouseButton(int button) { return Runtime::Current().input().GetMouseButton(button); }
Vector3 Input::mousePosition() { return Runtime::Current().input().mousePosition(); }
bool Input::GetKeyDown(KeyCode key) { return Runtime::Current().input().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Runtime::Current().input().GetKeyUp(key); }
bool Input::GetKey(KeyCode key) { return Runtime::Current().input().GetKey(key); }
bool Input::anyKeyDown() { return Runtime::Current().input().anyKeyDown(); }

} // namespace engine
