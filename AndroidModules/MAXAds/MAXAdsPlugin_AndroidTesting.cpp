/*
 * Clears the constants shared by all plugin instances, so that the next one constructed reads them
 * again.
 */
#include "AndroidModules/MAXAds/MAXAdsPlugin_AndroidTesting.h"

#include "AndroidModules/MAXAds/MAXAdsPlugin_Android.h"

namespace Torvask {

void MAXAdsPlugin_AndroidTesting::Reset() { MAXAdsPlugin_Android::forgetConstants(); }

} // namespace Torvask
