package com.applovin.sdk;

import java.util.LinkedHashMap;
import java.util.Map;
import org.json.JSONObject;

/** Stand-in of the ad SDK's remote variables: a load reports every variable on the SDK thread. */
public final class AppLovinVariableService {
    /** Notified when the remote variables have been loaded. */
    public interface OnVariablesUpdateListener {
        void onVariablesUpdate(JSONObject variables);
    }

    private static final Map<String, String> variables = new LinkedHashMap<>();
    private volatile OnVariablesUpdateListener listener;

    AppLovinVariableService() {}

    public void setOnVariablesUpdateListener(OnVariablesUpdateListener listener) { this.listener = listener; }

    public void loadVariables() {
        AppLovinSdk.postToSdkThread(() -> {
            JSONObject json = new JSONObject();
            synchronized (variables) {
                for (Map.Entry<String, String> e : variables.entrySet()) json.put(e.getKey(), e.getValue());
            }
            OnVariablesUpdateListener l = listener;
            if (l != null) l.onVariablesUpdate(json);
        });
    }

    public boolean getBoolean(String key, boolean defaultValue) {
        String text = lookup(key);
        if ("true".equals(text)) return true;
        if ("false".equals(text)) return false;
        return defaultValue;
    }

    public String getString(String key, String defaultValue) {
        String text = lookup(key);
        return text != null ? text : defaultValue;
    }

    private static String lookup(String key) {
        synchronized (variables) {
            return variables.get(key);
        }
    }

    /** Test hook: no remote variables. */
    public static void clearVariablesForTests() {
        synchronized (variables) {
            variables.clear();
        }
    }

    /** Test hook: adds a remote variable (reported in the order added). */
    public static void putVariableForTests(String key, String value) {
        synchronized (variables) {
            variables.put(key, value);
        }
    }
}
