/*
 * Reaches the private clock override as a friend of AdManager.
 */
#include "Managers/Ads/AdManagerTesting.h"

namespace Torvask {

void AdManagerTesting::SetClock(AdManager::Clock clock) { AdManager::ClockOverride() = std::move(clock); }

} // namespace Torvask
