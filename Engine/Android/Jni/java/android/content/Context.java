package android.content;

import android.content.pm.PackageManager;
import java.io.File;

/** Stand-in of the Android context: the base of activities and applications, with its services. */
public abstract class Context {
    public static final String VIBRATOR_SERVICE = "vibrator";

    private static final String DATA = "/data/user/0/";
    private final android.os.Vibrator vibrator = new android.os.Vibrator();
    private final PackageManager packageManager = new PackageManager();

    public Context getApplicationContext() { return this; }

    public String getPackageName() { return PackageManager.packageNameForTests; }

    public PackageManager getPackageManager() { return packageManager; }

    public File getFilesDir() { return new File(DATA + getPackageName() + "/files"); }

    public File getCacheDir() { return new File(DATA + getPackageName() + "/cache"); }

    public Object getSystemService(String name) { return VIBRATOR_SERVICE.equals(name) ? vibrator : null; }
}
