package android.os;

/** Stand-in of the vibrator service: has a vibrator and plays what it is given. */
public class Vibrator {
    public Vibrator() {}

    public boolean hasVibrator() { return true; }

    public void vibrate(long milliseconds) {}

    public void vibrate(long[] pattern, int repeat) {
        if (pattern == null) throw new NullPointerException("pattern");
    }

    public void vibrate(VibrationEffect effect) {
        if (effect == null) throw new NullPointerException("effect");
    }
}
