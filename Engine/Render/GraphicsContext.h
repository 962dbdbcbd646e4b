#pragma once
#include <memory>

#include "Engine/Render/Texture.h"

namespace engine {

/// An OpenGL 3.3 core context with the framebuffer that frames are drawn into: a window's or an
/// offscreen one. The renderer draws through it; no GL type shows here. Game thread.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    /// Size of the framebuffer in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Makes this context current on the calling thread (the renderer calls it before drawing).
    virtual void MakeCurrent() = 0;
    /// GL name of the framebuffer frames are drawn into (0: the window's own).
    virtual unsigned framebuffer() const = 0;
    /// Shows the frame just drawn (window: swaps buffers; offscreen: nothing).
    virtual void Present() = 0;

    /// Waits until everything drawn so far is done (benchmarks; ReadPixels waits by itself).
    void Finish();
    /// The pixels of the frame drawn last (before Present), top row first; the context must be
    /// current.
    std::shared_ptr<Texture> ReadPixels();

protected:
    GraphicsContext() = default;
};

} // namespace engine
