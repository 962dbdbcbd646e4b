/*
 * Gives tests access to the private reset of the current instance.
 */
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigTesting.h"

#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfig.h"

namespace Torvask {

void MAXRemoteConfigTesting::Reset() { MAXRemoteConfig::forgetInstance(); }

} // namespace Torvask
