/*
 * Takes the region status from the shared MAXAdsInitializer and leaves the consent dialog to the
 * owned plugin, which must not be null. RegisterClass enters the class in the registry under
 * FullName.
 */
#include "AndroidModules/GDPRConsentMAXAdsModule.h"

#include "AndroidModules/GDPRConsentMAXAdsPlugin_Android.h"
#include "AndroidModules/MAXAdsInitializer.h"
#include "Managers/GDPRConsentModuleRegistry.h"

namespace Torvask {

void GDPRConsentMAXAdsModule::RegisterClass() { GDPRConsentModuleRegistry::Register<GDPRConsentMAXAdsModule>(FullName); }

GDPRConsentMAXAdsModule::GDPRConsentMAXAdsModule() : plugin(std::make_unique<GDPRConsentMAXAdsPlugin_Android>()) {}

GDPRConsentMAXAdsModule::GDPRConsentMAXAdsModule(std::unique_ptr<GDPRConsentMAXAdsPlugin> p) : plugin(std::move(p)) {}

void GDPRConsentMAXAdsModule::Initialize() { MAXAdsInitializer::Initialize(); }

void GDPRConsentMAXAdsModule::GetEEAStatus(std::function<void(EEAStatus)> callback) {
    // The status is read when the initializer runs this lambda, not when GetEEAStatus is called.
    // An empty callback is skipped at that point.
    MAXAdsInitializer::InvokeAfterInitialize([callback = std::move(callback)] {
        if (callback) callback(MAXAdsInitializer::GetEEAStatus());
    });
}

void GDPRConsentMAXAdsModule::ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) {
    plugin->ShowConsentDialog(std::move(onComplete));
}

} // namespace Torvask
