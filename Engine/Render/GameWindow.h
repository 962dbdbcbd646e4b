#pragma once
#include <memory>
#include <string>

#include "Engine/Render/GraphicsContext.h"

namespace engine {

class Runtime;

/// The desktop window: an OpenGL 3.3 core context in a resizable window whose mouse is the touch
/// screen and whose keyboard feeds the engine's keys. Game thread.
class GameWindow final : public GraphicsContext {
public:
    /// Opens a window of about `width` x `height` points, shrunk to fit the display with the same
    /// aspect when it is larger than the display's usable area. Throws GraphicsContextException
    /// with a message naming the display (and suggesting --headless) when there is no display,
    /// or naming the failure when the window or the context cannot be made.
    GameWindow(const std::string& title, int width, int height);
    ~GameWindow() override;

    /// Moves the window's pending events into `runtime`'s input (pointer positions in screen
    /// units, ScreenScaling) and the screen size; false once the window was closed.
    bool PumpEvents(Runtime& runtime);
    /// Applies the runtime's vertical-sync setting (0: off) to the context.
    void ApplyVSync(int vSyncCount);
    /// Sets the window's title (the frame time under --show-fps).
    void SetTitle(const std::string& title);

    int width() const override { return _width; }
    int height() const override { return _height; }
    void MakeCurrent() override;
    unsigned framebuffer() const override { return 0; }
    void Present() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _width = 0;
    int _height = 0;
    int _vSync = -2;
};

} // namespace engine
