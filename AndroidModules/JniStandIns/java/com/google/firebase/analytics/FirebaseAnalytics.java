package com.google.firebase.analytics;

import android.content.Context;
import android.os.Bundle;

/** Stand-in of the analytics SDK's entry: one instance, the documented calls. */
public final class FirebaseAnalytics {
    private static FirebaseAnalytics instance;

    private boolean collectionEnabled = true;

    private FirebaseAnalytics() {}

    public static synchronized FirebaseAnalytics getInstance(Context context) {
        if (context == null) throw new IllegalArgumentException("context is null");
        if (instance == null) instance = new FirebaseAnalytics();
        return instance;
    }

    public void logEvent(String name, Bundle params) {}

    public void setUserProperty(String name, String value) {}

    public void setUserId(String id) {}

    public void setAnalyticsCollectionEnabled(boolean enabled) { collectionEnabled = enabled; }

    public boolean collectionEnabledForTests() { return collectionEnabled; }
}
