#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsPlugin_Android.h"

#include "AndroidModules/MAXSdk/MAXAdsAndroidHelper.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "AndroidModules/MAXConsent/OnConsentDialogDismissListener.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Core/Log.h"

namespace Torvask {

void GDPRConsentMAXAdsPlugin_Android::ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) {
    using engine::android::JavaClass;
    using engine::android::JavaObject;
    JavaObject service = MAXAdsAndroidHelper::GetApplovinSdk().Call<JavaObject>("getUserService");
    auto listener = std::make_shared<OnConsentDialogDismissListener>([onComplete = std::move(onComplete)] {
        // On an SDK thread: read the answer here, hand only the callback to the game thread.
        PrivacyStatus answer = PrivacyStatus::None;
        try {
            const bool consent = JavaClass("com.applovin.sdk.AppLovinPrivacySettings")
                                     .CallStatic<bool>("hasUserConsent", MAXAdsAndroidHelper::GetCurrentActivity());
            answer = consent ? PrivacyStatus::Allowed : PrivacyStatus::Rejected;
        } catch (const std::exception& e) {
            // No answer is known: the dialog counts as unanswered (asked again on the next run).
            engine::Debug::LogError(std::string("The consent dialog's answer could not be read: ") + e.what());
        }
        MAXAdsModuleBehaviour::Dispatch([onComplete, answer] {
            if (onComplete) onComplete(answer);
        });
    });
    service.Call("showConsentDialog", MAXAdsAndroidHelper::GetCurrentActivity(), listener);
}

} // namespace Torvask
