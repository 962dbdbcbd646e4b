package com.applovin.sdk;

import android.content.Context;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

/** Stand-in of the ad SDK: start-up reports on an SDK thread of its own ("SDK"), started by the JVM. */
public final class AppLovinSdk {
    /** Notified when the SDK has started. */
    public interface SdkInitializationListener {
        void onSdkInitialized(AppLovinSdkConfiguration configuration);
    }

    private static AppLovinSdk instance;
    private static final ExecutorService sdkThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "SDK");
        t.setDaemon(true);
        return t;
    });

    private static volatile AppLovinSdkConfiguration.ConsentDialogState consentState =
        AppLovinSdkConfiguration.ConsentDialogState.DOES_NOT_APPLY;
    private final AppLovinUserService userService = new AppLovinUserService();
    private final AppLovinVariableService variableService = new AppLovinVariableService();
    private volatile boolean initialized;
    private String mediationProvider;

    private AppLovinSdk() {}

    public static synchronized AppLovinSdk getInstance(Context context) {
        if (context == null) throw new IllegalArgumentException("No context specified");
        if (instance == null) instance = new AppLovinSdk();
        return instance;
    }

    public void setMediationProvider(String provider) { mediationProvider = provider; }

    public String getMediationProvider() { return mediationProvider; }

    public void initializeSdk(SdkInitializationListener listener) {
        sdkThread.execute(() -> {
            initialized = true;
            if (listener != null)
                listener.onSdkInitialized(new AppLovinSdkConfiguration(consentState));
        });
    }

    public boolean isInitialized() { return initialized; }

    public AppLovinUserService getUserService() { return userService; }

    public AppLovinVariableService getVariableService() { return variableService; }

    /** Test hook: the consent dialog state start-up reports. */
    public static void setConsentDialogStateForTests(String state) {
        consentState = AppLovinSdkConfiguration.ConsentDialogState.valueOf(state);
    }

    /** Runs `job` on the SDK thread (the stand-in SDK classes' callbacks). */
    public static void postToSdkThread(Runnable job) { sdkThread.execute(job); }

    /** Test hook: waits until the SDK thread has run what was queued. */
    public static void waitForSdkThread() throws Exception {
        Future<?> f = sdkThread.submit(() -> {});
        f.get(10, TimeUnit.SECONDS);
    }
}
