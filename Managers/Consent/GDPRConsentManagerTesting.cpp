/*
 * Forwards to the manager's private Reset, which friendship opens to tests.
 */
#include "Managers/Consent/GDPRConsentManagerTesting.h"

#include "Managers/Consent/GDPRConsentManager.h"

namespace Torvask {

void GDPRConsentManagerTesting::Reset() { GDPRConsentManager::Reset(); }

} // namespace Torvask
