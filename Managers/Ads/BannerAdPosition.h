#pragma once
#include <cstdint>

namespace Torvask {

/// Where a banner is aligned on the screen.
enum class BannerAdPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

} // namespace Torvask
