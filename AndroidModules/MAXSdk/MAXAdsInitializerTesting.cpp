/*
 * Passes the replacement plugin, null included, on to the initializer's reset and gives up
 * ownership.
 */
#include "AndroidModules/MAXSdk/MAXAdsInitializerTesting.h"

#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"

namespace Torvask {

void MAXAdsInitializerTesting::Reset(std::shared_ptr<MAXAdsInitializerPlugin> replacement) {
    MAXAdsInitializer::reset(std::move(replacement));
}

} // namespace Torvask
