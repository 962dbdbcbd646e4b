package com.adjust.sdk;

/** Stand-in of the attribution SDK's entry: switched on or off as a whole. */
public final class Adjust {
    private static volatile boolean enabled = true;

    private Adjust() {}

    public static void setEnabled(boolean enabled) { Adjust.enabled = enabled; }

    public static boolean isEnabled() { return enabled; }
}
