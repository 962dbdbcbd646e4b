/*
 * Puts off the base start until the consent callback runs; that start comes before
 * SetPrivacyStatus because the status goes to Module().
 */
#include "Managers/Notifications/NotificationManager.h"

#include "Managers/Consent/GDPRConsentManager.h"

namespace Torvask {

void NotificationManager::init() {
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) { OnConsented(status); });
}

void NotificationManager::OnConsented(bool status) {
    ModuleManagerBase<NotificationManager, NotificationModule>::init();
    Module()->SetPrivacyStatus(status);
}

} // namespace Torvask
