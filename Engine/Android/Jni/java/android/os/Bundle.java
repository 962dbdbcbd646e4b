package android.os;

import java.util.LinkedHashMap;
import java.util.Map;

/** Stand-in of a bundle: a map of keys to values, in the order keys were first put. */
public final class Bundle {
    private final Map<String, Object> values = new LinkedHashMap<>();

    public Bundle() {}

    public void putString(String key, String value) { values.put(key, value); }

    public void putInt(String key, int value) { values.put(key, value); }

    public void putLong(String key, long value) { values.put(key, value); }

    public void putDouble(String key, double value) { values.put(key, value); }

    public String getString(String key) {
        Object v = values.get(key);
        return v instanceof String ? (String) v : null;
    }

    public boolean containsKey(String key) { return values.containsKey(key); }

    public Object get(String key) { return values.get(key); }

    /** Test hook: the keys in the order they were first put. */
    public String[] keys() { return values.keySet().toArray(new String[0]); }
}
