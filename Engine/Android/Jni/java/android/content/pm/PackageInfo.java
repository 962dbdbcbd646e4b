package android.content.pm;

/** Stand-in of an installed package's facts. */
public class PackageInfo {
    public String packageName;
    public String versionName;
    public int versionCode;

    public PackageInfo() {}
}
