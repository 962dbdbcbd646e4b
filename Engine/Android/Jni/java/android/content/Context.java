package android.content;

/** Stand-in of the Android context: the base of activities and applications. */
public abstract class Context {
    public Context getApplicationContext() { return this; }
}
