package android.widget;

import android.content.Context;
import android.view.ViewGroup;

/** Stand-in of a frame layout. */
public class FrameLayout extends ViewGroup {
    public FrameLayout(Context context) { super(context); }
}
