/*
 * Forwards the test reset to the cache's private Reset.
 */
#include "Managers/Framework/ManagerModuleCacheTesting.h"

#include "Managers/Framework/ManagerModuleCache.h"

namespace Torvask {

void ManagerModuleCacheTesting::Reset() { ManagerModuleCache::Reset(); }

} // namespace Torvask
