/*
 * Waits for the GPU and copies the drawn frame into a texture, using the size and framebuffer the
 * derived context reports.
 */
#include "Engine/Render/GraphicsContext.h"

#include <epoxy/gl.h>

#include <cstring>

namespace engine {

void GraphicsContext::Finish() {
    MakeCurrent();
    glFinish();
}

std::shared_ptr<Texture> GraphicsContext::ReadPixels() {
    const int w = width(), h = height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer());
    // The window's framebuffer holds the undisplayed frame in its back buffer; a framebuffer
    // object has no such buffer, so its read buffer stays as set.
    if (framebuffer() == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; textures and PNG files top-down.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> line(row);
    // Swaps rows pairwise; with h = 5, rows 0/4 and 1/3 swap and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* a = pixels.data() + y * row;
        std::uint8_t* b = pixels.data() + (h - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return Texture::FromPixels(w, h, std::move(pixels));
}

} // namespace engine
