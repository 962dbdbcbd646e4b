/*
 * Sets the mediation provider on the ad SDK and then starts it with a listener that gets only a
 * weak reference to this plugin, which must therefore be owned by a shared_ptr.
 */
#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin_Android.h"

#include "AndroidModules/MAXSdk/ApppLovinSdkInitializationListener.h"
#include "AndroidModules/MAXSdk/MAXAdsAndroidHelper.h"
#include "Engine/Android/JavaClass.h"

namespace Torvask {

void MAXAdsInitializerPlugin_Android::Initialize() {
    using engine::android::JavaClass;
    auto sdk = MAXAdsAndroidHelper::GetApplovinSdk();
    sdk.Call("setMediationProvider", JavaClass("com.applovin.sdk.AppLovinMediationProvider").GetStatic<std::string>("MAX"));
    sdk.Call("initializeSdk", std::make_shared<ApppLovinSdkInitializationListener>(weak_from_this()));
}

} // namespace Torvask
