package com.applovin.sdk;

/** Stand-in of the ad SDK's configuration as start-up reports it. */
public final class AppLovinSdkConfiguration {
    /** The consent dialog's state. */
    public enum ConsentDialogState { UNKNOWN, APPLIES, DOES_NOT_APPLY }

    private final ConsentDialogState state;

    AppLovinSdkConfiguration(ConsentDialogState state) { this.state = state; }

    public ConsentDialogState getConsentDialogState() { return state; }
}
