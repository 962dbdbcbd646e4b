#pragma once
#include "Managers/Ads/AdListener.h"

namespace Torvask {

/// The event hub of rewarded videos: the ad events plus the reward.
class VideoAdListener : public AdListener {
public:
    /// The user earned the reward of a rewarded video.
    Event<AdCategory> OnAdRewarded;

    /// Raises OnAdRewarded. Any thread.
    void InvokeAdRewarded(AdCategory category) const;
};

} // namespace Torvask
