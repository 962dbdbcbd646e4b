/*
 * Wraps the static Java calls that lead from the current activity to the SDK instance and its
 * variable service. Nothing is cached, so each call goes through the bridge again.
 */
#include "AndroidModules/MAXSdk/MAXAdsAndroidHelper.h"

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"

namespace Torvask {
namespace {
using engine::android::JavaClass;
using engine::android::JavaObject;

// A Java ordinal is the constant's position in its enum, so it is looked up by name; a fixed
// number would go wrong if the order changed.
int stateOrdinal(const char* name) {
    return JavaClass("com.applovin.sdk.AppLovinSdkConfiguration$ConsentDialogState").GetStatic<JavaObject>(name).Call<int>("ordinal");
}
} // namespace

JavaObject MAXAdsAndroidHelper::GetCurrentActivity() { return engine::android::AndroidBridge::CurrentActivity(); }

JavaObject MAXAdsAndroidHelper::GetApplovinSdk() {
    return JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic<JavaObject>("getInstance", GetCurrentActivity());
}

JavaObject MAXAdsAndroidHelper::GetApplovinVariableService() { return GetApplovinSdk().Call<JavaObject>("getVariableService"); }

int MAXAdsAndroidHelper::ConsentDialogState_UNKNOWN() { return stateOrdinal("UNKNOWN"); }
int MAXAdsAndroidHelper::ConsentDialogState_APPLIES() { return stateOrdinal("APPLIES"); }
int MAXAdsAndroidHelper::ConsentDialogState_DOES_NOT_APPLY() { return stateOrdinal("DOES_NOT_APPLY"); }

} // namespace Torvask
