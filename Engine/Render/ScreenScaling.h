#pragma once
#include "Engine/Math/Vector3.h"

namespace engine {

/// The screen the game sees is laid out at a reference resolution: its height is always
/// kReferenceHeight units and its width follows the framebuffer's aspect, so a canvas authored
/// for a 1080 x 1920 phone fills any window alike. Screen::width()/height(), canvas layout and
/// pointer positions are in these units; the renderer maps them onto the framebuffer's pixels.
struct ScreenScaling {
    /// Height of the screen in canvas units, whatever the framebuffer's size.
    static constexpr int kReferenceHeight = 1920;
    /// Sets the current runtime's screen size for a framebuffer of `width` x `height` pixels.
    static void Fit(int width, int height);
    /// The screen point (origin bottom-left, canvas units) of the framebuffer pixel (`x`, `y`)
    /// counted from the top-left of a `width` x `height` framebuffer.
    static Vector3 ToScreen(float x, float y, int width, int height);
};

} // namespace engine
