package android.content.pm;

/** Stand-in of the package manager: knows the app's own package only. */
public class PackageManager {
    /** Thrown for a package that is not installed. */
    public static class NameNotFoundException extends Exception {
        public NameNotFoundException(String name) { super(name); }
    }

    /** The app's package and version, as the tests set them. */
    public static volatile String packageNameForTests = "com.vortane.runner";
    private static volatile String versionName = "1.0";
    private static volatile int versionCode = 1;

    public PackageManager() {}

    public PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException {
        if (packageName == null || !packageName.equals(packageNameForTests)) throw new NameNotFoundException(String.valueOf(packageName));
        PackageInfo info = new PackageInfo();
        info.packageName = packageName;
        info.versionName = versionName;
        info.versionCode = versionCode;
        return info;
    }

    /** Test hook: the app's version (a null name: none). */
    public static void setVersionForTests(String name, int code) {
        versionName = name;
        versionCode = code;
    }
}
