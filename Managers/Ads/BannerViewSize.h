#pragma once
#include <cstdint>

namespace Torvask {

/// A banner's size in density-independent pixels; (0, 0) for a unit that is no banner.
struct BannerViewSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const BannerViewSize&) const = default;
};

} // namespace Torvask
