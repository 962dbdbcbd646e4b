package android.view;

import android.util.DisplayMetrics;

/** Stand-in of the default display: fills metrics with the phone's own. */
public class Display {
    public Display() {}

    public void getRealMetrics(DisplayMetrics out) { fill(out); }

    public void getMetrics(DisplayMetrics out) { fill(out); }

    private static void fill(DisplayMetrics out) {
        DisplayMetrics phone = new DisplayMetrics();
        out.density = phone.density;
        out.scaledDensity = phone.scaledDensity;
        out.widthPixels = phone.widthPixels;
        out.heightPixels = phone.heightPixels;
    }
}
