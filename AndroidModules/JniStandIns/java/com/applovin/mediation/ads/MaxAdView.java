package com.applovin.mediation.ads;

import android.app.Activity;
import android.widget.FrameLayout;
import com.applovin.mediation.MaxAd;
import com.applovin.mediation.MaxAdViewAdListener;
import com.applovin.sdk.AppLovinSdk;

/** Stand-in of a banner view: loads answer on the SDK thread. */
public class MaxAdView extends FrameLayout {
    private final String adUnitId;
    private volatile MaxAdViewAdListener listener;
    private volatile boolean refreshing;

    public MaxAdView(String adUnitId, Activity activity) {
        super(activity);
        if (adUnitId == null || adUnitId.isEmpty()) throw new IllegalArgumentException("No ad unit ID specified");
        if (activity == null) throw new IllegalArgumentException("No activity specified");
        this.adUnitId = adUnitId;
    }

    public void setListener(MaxAdViewAdListener listener) { this.listener = listener; }

    public void loadAd() {
        AppLovinSdk.postToSdkThread(() -> {
            MaxAdViewAdListener l = listener;
            if (l != null) l.onAdLoaded(new MaxAd(adUnitId));
        });
    }

    public void startAutoRefresh() { refreshing = true; }

    public void stopAutoRefresh() { refreshing = false; }

    public boolean refreshingForTests() { return refreshing; }
}
