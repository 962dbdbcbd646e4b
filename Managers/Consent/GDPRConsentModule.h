#pragma once
#include <functional>

#include "Managers/Consent/EEAStatus.h"
#include "Managers/Consent/PrivacyStatus.h"

namespace Torvask {

/// The consent gate's link to the outside world (the ad SDK's consent support), created by full
/// class name from the configuration (see GDPRConsentModuleRegistry).
class GDPRConsentModule {
public:
    virtual ~GDPRConsentModule() = default;

    /// Starts whatever the module needs. Called once by GDPRConsentManager::Initialize.
    virtual void Initialize() = 0;
    /// Calls `callback` once, on the game thread, when the user's EEA status is known.
    virtual void GetEEAStatus(std::function<void(EEAStatus)> callback) = 0;
    /// Shows the consent dialog and calls `onComplete` once, on the game thread, with the answer.
    virtual void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) = 0;
};

} // namespace Torvask
