#pragma once
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsPlugin.h"

namespace Torvask {

/// Shows the ad SDK's consent dialog through the Android bridge; the answer is read from the SDK's
/// privacy settings when the dialog is dismissed and reaches the game thread through the dispatcher.
class GDPRConsentMAXAdsPlugin_Android final : public GDPRConsentMAXAdsPlugin {
public:
    /// Game thread; Java errors reach the caller.
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override;
};

} // namespace Torvask
