package com.torvask.adjust;

import android.app.Activity;
import com.adjust.sdk.Adjust;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/** Stand-in of the kit's attribution activity: listeners hear the attribution on the SDK's own thread ("SDK"). */
public class AdjustActivity extends Activity {
    private static final ExecutorService sdkThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "SDK");
        t.setDaemon(true);
        return t;
    });
    private static volatile String network = "Organic";

    public static void registerOnAttributionChangedListener(AdjustAttributionChangedListener listener) {
        if (listener == null || !Adjust.isEnabled()) return;
        String reported = network;
        sdkThread.execute(() -> listener.onAttributionChanged(reported));
    }

    /** Test hook: the network later registrations hear (null: a change without one). */
    public static void setNetworkForTests(String name) { network = name; }

    /** Test hook: waits until the SDK thread has run what was queued. */
    public static void waitForSdkThread() throws Exception {
        sdkThread.submit(() -> {}).get(10, TimeUnit.SECONDS);
    }
}
