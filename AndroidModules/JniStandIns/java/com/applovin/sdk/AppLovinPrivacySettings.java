package com.applovin.sdk;

import android.content.Context;

/** Stand-in of the ad SDK's privacy settings. */
public final class AppLovinPrivacySettings {
    private static volatile boolean hasUserConsent;

    private AppLovinPrivacySettings() {}

    public static void setHasUserConsent(boolean isUserConsentSet, Context context) { hasUserConsent = isUserConsentSet; }

    public static boolean hasUserConsent(Context context) { return hasUserConsent; }
}
