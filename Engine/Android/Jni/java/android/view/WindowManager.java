package android.view;

/** Stand-in of the window manager: the default display. */
public interface WindowManager {
    Display getDefaultDisplay();
}
