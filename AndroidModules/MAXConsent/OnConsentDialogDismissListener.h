#pragma once
#include <functional>
#include <mutex>

#include "Engine/Android/JavaProxy.h"

namespace Torvask {

/// The consent dialog's dismissal listener
/// ("com.applovin.sdk.AppLovinUserService$OnConsentDialogDismissListener"): runs its action on the
/// first dismissal only, on the SDK's thread.
class OnConsentDialogDismissListener final : public engine::android::JavaProxy {
public:
    explicit OnConsentDialogDismissListener(std::function<void()> onDismissAction);

private:
    void onDismiss();
    std::mutex _lock;
    std::function<void()> onDismissAction;
};

} // namespace Torvask
