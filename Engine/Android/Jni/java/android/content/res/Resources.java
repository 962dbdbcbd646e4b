package android.content.res;

import android.util.DisplayMetrics;

/** Stand-in of the app's resources: the display metrics. */
public class Resources {
    private final DisplayMetrics metrics = new DisplayMetrics();

    public DisplayMetrics getDisplayMetrics() { return metrics; }
}
