#pragma once
#include <array>

#include "Engine/Core/KeyCode.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// The input of the current frame. Devices (the desktop window) and tests feed raw state with the
/// Set*/Press*/Release* calls; the frame loop's input phase turns it into this frame's
/// down/up/held answers. Positions are screen pixels, origin bottom-left.
class InputState {
public:
    static constexpr int kButtons = 3;
    /// Whether pointer button `button` (0 = primary) went down this frame.
    bool GetMouseButtonDown(int button) const;
    /// Whether it went up this frame.
    bool GetMouseButtonUp(int button) const;
    /// Whether it is held this frame.
    bool GetMouseButton(int button) const;
    /// Pointer position in screen pixels (z = 0).
    Vector3 mousePosition() const { return _position; }
    /// Whether `key` went down this frame.
    bool GetKeyDown(KeyCode key) const;
    /// Whether `key` went up this frame.
    bool GetKeyUp(KeyCode key) const;
    /// Whether `key` is held this frame.
    bool GetKey(KeyCode key) const;
    /// Whether any key or button went down this frame.
    bool anyKeyDown() const;

    /// Moves the pointer (takes effect in the next input phase).
    void SetPointerPosition(const Vector3& position) { _rawPosition = position; }
    /// Presses a pointer button (a press and release between two frames still counts as both).
    void PressPointer(int button = 0);
    /// Releases a pointer button.
    void ReleasePointer(int button = 0);
    /// Presses a key.
    void PressKey(KeyCode key);
    /// Releases a key.
    void ReleaseKey(KeyCode key);

    /// Turns the raw state into this frame's state (frame loop, input phase).
    void BeginFrame();

private:
    struct Button {
        bool raw = false, held = false, down = false, up = false;
        bool pressedSinceFrame = false, releasedSinceFrame = false;
    };
    static void Advance(Button& b);
    std::array<Button, kButtons> _buttons{};
    std::array<Button, static_cast<int>(KeyCode::Count)> _keys{};
    Vector3 _rawPosition{};
    Vector3 _position{};
};

} // namespace engine
