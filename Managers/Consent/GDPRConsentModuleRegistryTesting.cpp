/*
 * Passes the call on to the registry's private Reset through friendship.
 */
#include "Managers/Consent/GDPRConsentModuleRegistryTesting.h"

#include "Managers/Consent/GDPRConsentModuleRegistry.h"

namespace Torvask {

void GDPRConsentModuleRegistryTesting::Reset() { GDPRConsentModuleRegistry::Reset(); }

} // namespace Torvask
