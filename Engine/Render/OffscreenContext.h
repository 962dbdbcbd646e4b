#pragma once
#include <memory>

#include "Engine/Render/GraphicsContext.h"

namespace engine {

/// A context without a window or a display: EGL on the surfaceless platform (Mesa's software
/// rasteriser on a machine without a GPU), drawing into a framebuffer object of a fixed size.
/// Serves headless screenshots, the render tests and the benchmarks. Game thread.
class OffscreenContext final : public GraphicsContext {
public:
    /// Creates a `width` x `height` offscreen context and makes it current; throws
    /// GraphicsContextException naming what failed when no such context can be made, and
    /// ArgumentOutOfRangeException("width"/"height") for a size below 1.
    OffscreenContext(int width, int height);
    ~OffscreenContext() override;

    int width() const override { return _width; }
    int height() const override { return _height; }
    void MakeCurrent() override;
    unsigned framebuffer() const override { return _framebuffer; }
    void Present() override {}
    /// Changes the framebuffer's size (its contents are lost); the size checks of the constructor apply.
    void Resize(int width, int height);

private:
    void CreateFramebuffer();
    void DeleteFramebuffer();

    void* _display = nullptr;
    void* _context = nullptr;
    int _width;
    int _height;
    unsigned _framebuffer = 0;
    unsigned _colour = 0;
    unsigned _depth = 0;
};

} // namespace engine
