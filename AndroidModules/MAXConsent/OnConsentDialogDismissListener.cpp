/*
 * Turns the SDK's onDismiss call into at most one run of the stored action.
 */
#include "AndroidModules/MAXConsent/OnConsentDialogDismissListener.h"

namespace Torvask {

OnConsentDialogDismissListener::OnConsentDialogDismissListener(std::function<void()> action)
    : JavaProxy("com.applovin.sdk.AppLovinUserService$OnConsentDialogDismissListener"), onDismissAction(std::move(action)) {
    OnVoid("onDismiss", [this](const engine::android::JavaArgs&) { onDismiss(); });
}

void OnConsentDialogDismissListener::onDismiss() {
    std::function<void()> action;
    {
        std::lock_guard lock(_lock);
        action = std::move(onDismissAction);
        // A moved-from std::function has an unspecified state, so it is emptied here to make a
        // second dismissal find nothing.
        onDismissAction = nullptr;
    }
    if (action) action();
}

} // namespace Torvask
