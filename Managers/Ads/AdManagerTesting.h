#pragma once

#include "Managers/Ads/AdManager.h"

namespace Torvask {

/// Test hooks of AdManager (see Engine/README.md, "Test hooks"). Tests only: product code never
/// includes this header.
struct AdManagerTesting {
    /// Replaces the interstitial interval's clock (null: the steady system clock again). Game thread.
    static void SetClock(AdManager::Clock clock);
};

} // namespace Torvask
