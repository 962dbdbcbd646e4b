#pragma once
#include <memory>

#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsPlugin.h"
#include "Managers/Consent/GDPRConsentModule.h"

namespace Torvask {

/// The consent module over the ad SDK: its start starts the SDK, the EEA status is the one the SDK
/// reports at start-up, and the dialog is the SDK's own. Created by the consent gate by its full
/// class name "Torvask.GDPRConsentMAXAdsModule". Game thread.
class GDPRConsentMAXAdsModule final : public GDPRConsentModule {
public:
    /// The full class name the configuration uses.
    static constexpr const char* FullName = "Torvask.GDPRConsentMAXAdsModule";
    /// Registers the class under FullName with the consent module registry (start-up, before the
    /// consent gate starts).
    static void RegisterClass();

    GDPRConsentMAXAdsModule();
    /// A module over `plugin` (tests).
    explicit GDPRConsentMAXAdsModule(std::unique_ptr<GDPRConsentMAXAdsPlugin> plugin);

    /// Starts the SDK (once per run) and the main-thread dispatcher.
    void Initialize() override;
    /// Calls `callback` once on the game thread with the SDK's EEA status: at once when the SDK is
    /// up, else in the first frame after its start-up.
    void GetEEAStatus(std::function<void(EEAStatus)> callback) override;
    /// Shows the SDK's consent dialog; `onComplete` gets Allowed or Rejected on the game thread.
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override;

private:
    std::unique_ptr<GDPRConsentMAXAdsPlugin> plugin;
};

} // namespace Torvask
