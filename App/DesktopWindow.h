#pragma once
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace app {

/// The desktop window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy) whose
/// mouse is the touch screen and whose keyboard feeds the engine's keys.
class DesktopWindow {
public:
    /// Opens a window of `width` x `height` pixels; throws std::runtime_error when it cannot.
    DesktopWindow(const std::string& title, int width, int height);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Moves the window's pending events into `runtime`'s input; false once the window was closed.
    bool PumpEvents(engine::Runtime& runtime);
    /// Applies the runtime's vertical-sync setting to the context.
    void ApplyVSync(int vSyncCount);
    /// Clears the frame (the scene renderer draws here once it exists) and presents it.
    void Present();
    /// Drawable size in pixels.
    int width() const noexcept { return _width; }
    int height() const noexcept { return _height; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _width;
    int _height;
    int _vSync = -2;
};

} // namespace app
