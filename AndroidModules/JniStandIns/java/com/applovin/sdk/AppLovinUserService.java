package com.applovin.sdk;

import android.app.Activity;

/** Stand-in of the ad SDK's user service: the consent dialog, answered on the SDK thread. */
public final class AppLovinUserService {
    /** Notified when the consent dialog is dismissed. */
    public interface OnConsentDialogDismissListener {
        void onDismiss();
    }

    private static volatile boolean answer = true;

    AppLovinUserService() {}

    public void showConsentDialog(Activity activity, OnConsentDialogDismissListener listener) {
        AppLovinSdk.postToSdkThread(() -> {
            AppLovinPrivacySettings.setHasUserConsent(answer, activity);
            if (listener != null) listener.onDismiss();
        });
    }

    /** Test hook: what the user answers in the dialog. */
    public static void setAnswerForTests(boolean consent) { answer = consent; }
}
