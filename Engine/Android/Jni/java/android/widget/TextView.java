package android.widget;

import android.content.Context;
import android.view.View;

/** Stand-in of a text view: its text is a character sequence. */
public class TextView extends View {
    private CharSequence text = "";

    public TextView(Context context) { super(context); }

    public void setText(CharSequence text) { this.text = text; }

    public CharSequence getText() { return text; }
}
