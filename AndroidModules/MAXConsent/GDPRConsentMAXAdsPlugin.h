#pragma once
#include <functional>

#include "Managers/Consent/PrivacyStatus.h"

namespace Torvask {

/// The platform side of the ad SDK's consent dialog.
class GDPRConsentMAXAdsPlugin {
public:
    virtual ~GDPRConsentMAXAdsPlugin() = default;
    /// Shows the dialog; `onComplete` (may be empty) gets the answer once, on the game thread.
    virtual void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) = 0;
};

} // namespace Torvask
