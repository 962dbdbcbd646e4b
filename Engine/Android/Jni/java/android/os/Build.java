package android.os;

/** Stand-in of the device's build facts. */
public class Build {
    /** The platform's version. */
    public static class VERSION {
        /** The API level (settable by the tests' hook). */
        public static int SDK_INT = 33;

        /** Test hook: the API level the device reports. */
        public static void setSdkIntForTests(int level) { SDK_INT = level; }
    }
}
