package android.widget;

import android.content.Context;
import android.view.ViewGroup;

/** Stand-in of a frame layout. */
public class FrameLayout extends ViewGroup {
    /** Layout parameters of a frame layout's child: with a gravity. */
    public static class LayoutParams extends ViewGroup.MarginLayoutParams {
        public int gravity = -1;

        public LayoutParams(int width, int height) { super(width, height); }

        public LayoutParams(int width, int height, int gravity) {
            super(width, height);
            this.gravity = gravity;
        }
    }

    public FrameLayout(Context context) { super(context); }
}
