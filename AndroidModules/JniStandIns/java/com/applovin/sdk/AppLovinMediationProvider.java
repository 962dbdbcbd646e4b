package com.applovin.sdk;

/** Stand-in of the mediation provider names. */
public final class AppLovinMediationProvider {
    public static final String MAX = "max";

    private AppLovinMediationProvider() {}
}
