package android.view;

import android.content.Context;

/** Stand-in of a view: visibility, background colour, a touch listener. */
public class View {
    public static final int VISIBLE = 0;
    public static final int INVISIBLE = 4;
    public static final int GONE = 8;

    /** Interface definition for a callback invoked when a touch event is dispatched to a view. */
    public interface OnTouchListener {
        boolean onTouch(View v, MotionEvent event);
    }

    private final Context context;
    private int visibility = VISIBLE;
    private int backgroundColor;
    private OnTouchListener touchListener;
    private ViewParent parent;
    private ViewGroup.LayoutParams layoutParams;

    public View(Context context) { this.context = context; }

    public Context getContext() { return context; }

    public void setVisibility(int visibility) { this.visibility = visibility; }

    public int getVisibility() { return visibility; }

    public void setBackgroundColor(int color) { backgroundColor = color; }

    public ViewParent getParent() { return parent; }

    void attachTo(ViewParent parent) { this.parent = parent; }

    public void setLayoutParams(ViewGroup.LayoutParams params) { layoutParams = params; }

    public ViewGroup.LayoutParams getLayoutParams() { return layoutParams; }

    public void setOnTouchListener(OnTouchListener listener) { touchListener = listener; }

    /** Test hook: a touch on the view; whether its listener consumed it. */
    public boolean touch() { return touchListener != null && touchListener.onTouch(this, new MotionEvent()); }

    /** Test hook: the listener's own object methods, as the framework uses them in its collections. */
    public String describeListener() {
        if (touchListener == null) return null;
        return touchListener.toString() + "|" + touchListener.hashCode() + "|" + touchListener.equals(touchListener) + "|"
            + touchListener.equals(this);
    }

    public int backgroundColorForTests() { return backgroundColor; }
}
