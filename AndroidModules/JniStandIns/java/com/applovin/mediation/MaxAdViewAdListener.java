package com.applovin.mediation;

/** Notified of a banner's life. */
public interface MaxAdViewAdListener extends MaxAdListener {
    void onAdExpanded(MaxAd ad);

    void onAdCollapsed(MaxAd ad);
}
