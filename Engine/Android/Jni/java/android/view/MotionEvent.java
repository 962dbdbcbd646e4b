package android.view;

/** Stand-in of a touch event. */
public final class MotionEvent {
    public static final int ACTION_DOWN = 0;

    public int getAction() { return ACTION_DOWN; }
}
