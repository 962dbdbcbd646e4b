/*
 * Gives tests access to the dispatcher's private forget through its friend declaration.
 */
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviourTesting.h"

#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"

namespace Torvask {

void MAXAdsModuleBehaviourTesting::Reset() { MAXAdsModuleBehaviour::forget(); }

} // namespace Torvask
