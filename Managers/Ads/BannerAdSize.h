#pragma once
#include <cstdint>

namespace Torvask {

/// The size class of a banner unit.
enum class BannerAdSize : std::int32_t {
    Size_Banner = 0,
    Size_LargeBanner = 1,
    Size_Rectangle = 2,
    Size_SmartBanner = 3,
};

} // namespace Torvask
