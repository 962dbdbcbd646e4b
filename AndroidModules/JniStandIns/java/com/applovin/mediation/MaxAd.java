package com.applovin.mediation;

/** Stand-in of a loaded ad. */
public class MaxAd {
    private final String adUnitId;

    public MaxAd(String adUnitId) { this.adUnitId = adUnitId; }

    public String getAdUnitId() { return adUnitId; }
}
