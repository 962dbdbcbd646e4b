#pragma once
#include "Engine/Android/JavaObject.h"

namespace Torvask {

/// The bridge calls the ad SDK's parts share. Any thread; Java errors reach the caller.
class MAXAdsAndroidHelper {
public:
    MAXAdsAndroidHelper() = delete;

    /// The activity the game runs in.
    static engine::android::JavaObject GetCurrentActivity();
    /// The SDK instance of the current activity.
    static engine::android::JavaObject GetApplovinSdk();
    /// The SDK's variable service.
    static engine::android::JavaObject GetApplovinVariableService();
    /// Ordinals of the SDK's consent dialog states, read from the SDK at each call.
    static int ConsentDialogState_UNKNOWN();
    static int ConsentDialogState_APPLIES();
    static int ConsentDialogState_DOES_NOT_APPLY();
};

} // namespace Torvask
