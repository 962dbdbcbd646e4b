package com.applovin.mediation.ads;

import android.app.Activity;
import com.applovin.mediation.MaxAd;
import com.applovin.mediation.MaxAdListener;
import com.applovin.sdk.AppLovinSdk;

/** Stand-in of an interstitial: loads and shows answer on the SDK thread; a shown ad closes at once. */
public class MaxInterstitialAd {
    private final String adUnitId;
    private volatile MaxAdListener listener;
    private volatile boolean ready;

    public MaxInterstitialAd(String adUnitId, Activity activity) {
        if (adUnitId == null || adUnitId.isEmpty()) throw new IllegalArgumentException("No ad unit ID specified");
        if (activity == null) throw new IllegalArgumentException("No activity specified");
        this.adUnitId = adUnitId;
    }

    public void setListener(MaxAdListener listener) { this.listener = listener; }

    public void loadAd() {
        AppLovinSdk.postToSdkThread(() -> {
            ready = true;
            MaxAdListener l = listener;
            if (l != null) l.onAdLoaded(new MaxAd(adUnitId));
        });
    }

    public boolean isReady() { return ready; }

    public void showAd() {
        final boolean wasReady = ready;
        ready = false;
        AppLovinSdk.postToSdkThread(() -> {
            MaxAdListener l = listener;
            if (l == null) return;
            MaxAd ad = new MaxAd(adUnitId);
            if (!wasReady) {
                l.onAdDisplayFailed(ad, -1);
                return;
            }
            l.onAdDisplayed(ad);
            l.onAdHidden(ad);
        });
    }
}
