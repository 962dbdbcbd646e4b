package org.json;

import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Set;

/** Stand-in of the platform's JSON object: names to values, in the order names were first put. */
public class JSONObject {
    private final Map<String, Object> values = new LinkedHashMap<>();

    public JSONObject() {}

    public JSONObject put(String name, Object value) {
        if (name == null) throw new NullPointerException("Names must be non-null");
        values.put(name, value);
        return this;
    }

    public Object opt(String name) { return values.get(name); }

    public String optString(String name) {
        Object v = values.get(name);
        return v == null ? "" : v.toString();
    }

    public Set<String> keySet() { return new LinkedHashSet<>(values.keySet()); }

    public int length() { return values.size(); }
}
