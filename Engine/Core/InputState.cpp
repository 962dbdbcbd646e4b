/*
 * Keeps raw device events apart from the answers game code reads. Press and release calls only
 * record the raw level and a latch; BeginFrame then derives down, up and held for every button and
 * key, and the queries read just those results. It must run once per frame, since a second call
 * would clear the down and up flags before anyone saw them.
 */
#include "Engine/Core/InputState.h"

namespace engine {

namespace {
template <class Array>
bool Valid(const Array& a, int index) {
    // With three buttons, index 3 or -1 fails here, so queries answer false and events are
    // ignored.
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
            // With the button held, a release and new press between frames gives up now and, as
            // pressedSinceFrame survives, down in the next frame.
            b.releasedSinceFrame = false;
            if (!b.raw) b.pressedSinceFrame = false;
        }
    } else if (b.pressedSinceFrame || b.raw) {
        b.down = true;
        b.held = true;
        b.pressedSinceFrame = false;
        // The button is still pressed, so an older release must not end the hold in the next
        // frame.
        if (b.raw) b.releasedSinceFrame = false;
    }
}

void InputState::BeginFrame() {
    _position = _rawPosition;
    for (auto& b : _buttons) Advance(b);
    for (auto& k : _keys) Advance(k);
}

} // namespace engine
