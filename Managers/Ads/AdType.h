#pragma once
#include <cstdint>

namespace Torvask {

/// The kind of an ad unit; also names the kind in the analytics ad events.
enum class AdType : std::int32_t {
    BannerView = 0,
    Interstitial = 1,
    RewardBasedVideo = 2,
};

} // namespace Torvask
