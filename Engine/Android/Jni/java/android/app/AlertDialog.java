package android.app;

import android.content.Context;
import android.content.DialogInterface;
import java.util.ArrayList;
import java.util.List;

/** Stand-in of an alert dialog: a title, a message and up to two buttons; made on the UI thread. */
public class AlertDialog implements DialogInterface {
    /** Builds and shows an alert dialog. */
    public static class Builder {
        private final Context context;
        private CharSequence title, message, positiveText, negativeText;
        private DialogInterface.OnClickListener positive, negative;

        public Builder(Context context) {
            if (context == null) throw new NullPointerException("AlertDialog.Builder(null)");
            this.context = context;
        }

        public Builder setTitle(CharSequence title) {
            this.title = title;
            return this;
        }

        public Builder setMessage(CharSequence message) {
            this.message = message;
            return this;
        }

        public Builder setPositiveButton(CharSequence text, DialogInterface.OnClickListener listener) {
            positiveText = text;
            positive = listener;
            return this;
        }

        public Builder setNegativeButton(CharSequence text, DialogInterface.OnClickListener listener) {
            negativeText = text;
            negative = listener;
            return this;
        }

        public AlertDialog show() {
            if (!Thread.currentThread().getName().equals("Android UI"))
                throw new IllegalStateException("AlertDialog.show must run on the UI thread");
            AlertDialog dialog = new AlertDialog(this);
            synchronized (shown) {
                shown.add(dialog);
            }
            return dialog;
        }
    }

    private static final List<AlertDialog> shown = new ArrayList<>();
    private final Builder built;
    private volatile boolean showing = true;

    private AlertDialog(Builder built) { this.built = built; }

    public void dismiss() { showing = false; }

    public boolean isShowing() { return showing; }

    /** Test hook: how many dialogs were shown so far. */
    public static int shownCountForTests() {
        synchronized (shown) {
            return shown.size();
        }
    }

    /** Test hook: the dialog shown last (null when none was). */
    public static AlertDialog lastShownForTests() {
        synchronized (shown) {
            return shown.isEmpty() ? null : shown.get(shown.size() - 1);
        }
    }

    /** Test hook: forgets the dialogs shown so far. */
    public static void clearShownForTests() {
        synchronized (shown) {
            shown.clear();
        }
    }

    /** Test hook: the title, the message or a button's text ("title", "message", "positive", "negative"). */
    public String textForTests(String part) {
        CharSequence t = part.equals("title") ? built.title : part.equals("message") ? built.message
            : part.equals("positive") ? built.positiveText : built.negativeText;
        return t == null ? null : t.toString();
    }

    /** Test hook: whether the button `which` has a listener. */
    public boolean hasListenerForTests(int which) { return (which == BUTTON_POSITIVE ? built.positive : built.negative) != null; }

    /** Test hook: the user presses the button `which` on the UI thread; the dialog closes. */
    public void pressButtonForTests(int which) {
        ((Activity) built.context).runOnUiThread(() -> {
            DialogInterface.OnClickListener l = which == BUTTON_POSITIVE ? built.positive : built.negative;
            if (l != null) l.onClick(this, which);
            dismiss();
        });
    }
}
