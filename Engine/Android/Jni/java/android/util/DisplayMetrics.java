package android.util;

/** Stand-in of the display metrics of a mid-range phone. */
public class DisplayMetrics {
    public float density = 2.625f;
    public float scaledDensity = 2.625f;
    public int widthPixels = 1080;
    public int heightPixels = 1920;

    public DisplayMetrics() {}
}
