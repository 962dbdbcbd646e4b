#pragma once
#include <array>
#include <string>

#include "Engine/Math/Vector3.h"

namespace engine {

/// Keyboard keys the game reads.
enum class KeyCode {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// Parses a key name ("R", "X", "Space", "Alpha1"); KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(const std::string& name);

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
