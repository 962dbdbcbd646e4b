package com.vortane.jni;

import java.util.ArrayList;
import java.util.List;

/** The record of every call that crossed the bridge (when the host was started with recording on). */
public final class Recorder {
    static volatile boolean enabled;

    private static final class Call {
        String kind, className, method, descriptor, error;
        Object[] args;
        java.lang.ref.WeakReference<Object> target;  // the record keeps no object alive
        int objectId;
        Thread thread;
    }

    private static final List<Call> calls = new ArrayList<>();

    private Recorder() {}

    static void record(String kind, String className, String method, String descriptor, Object target, Object[] args, Throwable error) {
        if (!enabled) return;
        Call c = new Call();
        c.kind = kind;
        c.className = className;
        c.method = method;
        c.descriptor = descriptor;
        c.args = args.clone();
        c.objectId = target == null ? 0 : HostSupport.idOf(target);
        c.target = target == null ? null : new java.lang.ref.WeakReference<>(target);
        c.thread = Thread.currentThread();
        c.error = error == null ? "" : error.getClass().getName();
        synchronized (calls) {
            calls.add(c);
        }
    }

    private static Call at(int index) {
        synchronized (calls) {
            return calls.get(index);
        }
    }

    public static int count() {
        synchronized (calls) {
            return calls.size();
        }
    }

    public static void clear() {
        synchronized (calls) {
            calls.clear();
        }
    }

    /** Call `index` as text fields: kind, class, method, descriptor, error, thread name. */
    public static String[] fields(int index) {
        Call c = at(index);
        return new String[] {c.kind, c.className, c.method, c.descriptor, c.error, c.thread.getName()};
    }

    public static Object[] args(int index) { return at(index).args; }

    /** The target of call `index`, while it lives. */
    public static Object target(int index) {
        Call c = at(index);
        return c.target == null ? null : c.target.get();
    }

    public static int objectId(int index) { return at(index).objectId; }

    public static long threadId(int index) { return at(index).thread.getId(); }

    /** The current thread's id, as the record names threads. */
    public static long currentThreadId() { return Thread.currentThread().getId(); }

    /** Whether a live thread is named `name`. */
    public static boolean threadAlive(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name) && t.isAlive()) return true;
        return false;
    }
}
