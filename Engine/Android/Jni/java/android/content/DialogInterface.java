package android.content;

/** Stand-in of a dialog as its buttons' listeners see it. */
public interface DialogInterface {
    int BUTTON_POSITIVE = -1;
    int BUTTON_NEGATIVE = -2;

    /** Notified when a button of a dialog is pressed. */
    interface OnClickListener {
        void onClick(DialogInterface dialog, int which);
    }

    void dismiss();
}
