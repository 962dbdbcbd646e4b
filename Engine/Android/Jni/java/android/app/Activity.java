package android.app;

import android.content.Context;
import android.content.res.Resources;
import android.view.Display;
import android.view.View;
import android.view.ViewGroup;
import android.view.WindowManager;
import android.widget.FrameLayout;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/** Stand-in of an activity with a UI thread of its own ("Android UI"), started by the JVM. */
public class Activity extends Context {
    private final ExecutorService ui = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "Android UI");
        t.setDaemon(true);
        return t;
    });

    private final Resources resources = new Resources();
    private final FrameLayout content = new FrameLayout(this);

    public Activity() {}

    private final Display display = new Display();
    private final WindowManager windowManager = () -> display;

    public Resources getResources() { return resources; }

    public WindowManager getWindowManager() { return windowManager; }

    public void addContentView(View view, ViewGroup.LayoutParams params) { content.addView(view, params); }

    public void runOnUiThread(Runnable action) { ui.execute(action); }

    /** Test hook: waits until the runnables posted so far have run. */
    public void waitForUiThread() throws InterruptedException {
        java.util.concurrent.Future<?> f = ui.submit(() -> {});
        try {
            f.get(10, TimeUnit.SECONDS);
        } catch (Exception e) {
            throw new IllegalStateException("the UI thread did not get idle", e);
        }
    }
}
