package android.view;

/** Stand-in of a view's parent. */
public interface ViewParent {
    ViewParent getParent();
}
