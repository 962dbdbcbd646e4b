#pragma once
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsPlugin.h"

namespace Torvask {

/// The inert consent dialog: answers None at once.
class GDPRConsentMAXAdsPlugin_Stub final : public GDPRConsentMAXAdsPlugin {
public:
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override {
        if (onComplete) onComplete(PrivacyStatus::None);
    }
};

} // namespace Torvask
