/*
 * Connects the consent gate to the ad SDK: MAXAdsInitializer supplies the start-up and the EEA
 * status, and a plugin object supplies the dialog.
 */
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsModule.h"

#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsPlugin_Android.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"

namespace Torvask {

void GDPRConsentMAXAdsModule::RegisterClass() { GDPRConsentModuleRegistry::Register<GDPRConsentMAXAdsModule>(FullName); }

GDPRConsentMAXAdsModule::GDPRConsentMAXAdsModule() : plugin(std::make_unique<GDPRConsentMAXAdsPlugin_Android>()) {}

// The given plugin must not be null, because ShowConsentDialog uses it unchecked.
GDPRConsentMAXAdsModule::GDPRConsentMAXAdsModule(std::unique_ptr<GDPRConsentMAXAdsPlugin> p) : plugin(std::move(p)) {}

void GDPRConsentMAXAdsModule::Initialize() { MAXAdsInitializer::Initialize(); }

void GDPRConsentMAXAdsModule::GetEEAStatus(std::function<void(EEAStatus)> callback) {
    MAXAdsInitializer::InvokeAfterInitialize([callback = std::move(callback)] {
        // The status is read inside the deferred work, since it is known only after start-up. An
        // empty callback is skipped.
        if (callback) callback(MAXAdsInitializer::GetEEAStatus());
    });
}

void GDPRConsentMAXAdsModule::ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) {
    plugin->ShowConsentDialog(std::move(onComplete));
}

} // namespace Torvask
