package com.applovin.mediation.ads;

import android.app.Activity;
import com.applovin.mediation.MaxAd;
import com.applovin.mediation.MaxReward;
import com.applovin.mediation.MaxRewardedAdListener;
import com.applovin.sdk.AppLovinSdk;
import java.util.HashMap;
import java.util.Map;

/**
 * Stand-in of a rewarded ad: one per ad unit, made by its factory. Loads and shows answer on the
 * SDK thread; a shown ad plays its video, rewards and closes at once.
 */
public class MaxRewardedAd {
    private static final Map<String, MaxRewardedAd> instances = new HashMap<>();

    private final String adUnitId;
    private volatile MaxRewardedAdListener listener;
    private volatile boolean ready;

    private MaxRewardedAd(String adUnitId) { this.adUnitId = adUnitId; }

    public static synchronized MaxRewardedAd getInstance(String adUnitId, Activity activity) {
        if (adUnitId == null || adUnitId.isEmpty()) throw new IllegalArgumentException("No ad unit ID specified");
        if (activity == null) throw new IllegalArgumentException("No activity specified");
        return instances.computeIfAbsent(adUnitId, MaxRewardedAd::new);
    }

    public void setListener(MaxRewardedAdListener listener) { this.listener = listener; }

    public void loadAd() {
        AppLovinSdk.postToSdkThread(() -> {
            ready = true;
            MaxRewardedAdListener l = listener;
            if (l != null) l.onAdLoaded(new MaxAd(adUnitId));
        });
    }

    public boolean isReady() { return ready; }

    public void showAd() {
        final boolean wasReady = ready;
        ready = false;
        AppLovinSdk.postToSdkThread(() -> {
            MaxRewardedAdListener l = listener;
            if (l == null) return;
            MaxAd ad = new MaxAd(adUnitId);
            if (!wasReady) {
                l.onAdDisplayFailed(ad, -1);
                return;
            }
            l.onAdDisplayed(ad);
            l.onRewardedVideoStarted(ad);
            l.onRewardedVideoCompleted(ad);
            l.onUserRewarded(ad, new MaxReward());
            l.onAdHidden(ad);
        });
    }

    /** Test hook: forgets every instance (each test starts with fresh ads). */
    public static synchronized void resetForTests() { instances.clear(); }
}
