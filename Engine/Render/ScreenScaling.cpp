/*
 * Keeps the screen at a fixed height with a width that follows the aspect, and turns top-left
 * pixel positions into bottom-left screen units.
 */
#include "Engine/Render/ScreenScaling.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Application.h"

namespace engine {

void ScreenScaling::Fit(int width, int height) {
    if (width < 1 || height < 1) return;
    // A 1080 x 2400 framebuffer gives 1920 * 1080 / 2400 = 864 units.
    const int screenWidth = std::max(1, static_cast<int>(std::lround(static_cast<double>(kReferenceHeight) * width / height)));
    Screen::SetSize(screenWidth, kReferenceHeight);
}

Vector3 ScreenScaling::ToScreen(float x, float y, int width, int height) {
    const float sx = width > 0 ? static_cast<float>(Screen::width()) / width : 1.0f;
    const float sy = height > 0 ? static_cast<float>(Screen::height()) / height : 1.0f;
    return {x * sx, (static_cast<float>(height) - y) * sy, 0.0f};
}

} // namespace engine
