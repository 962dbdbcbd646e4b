package com.vortane.jni;

import java.io.File;
import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;
import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The Java half of the game's JNI host. Every bridge operation comes here: classes are loaded
 * through the application's class loader (kept from start-up, so threads the JVM did not start
 * find them too), methods are picked by descriptor or by the parameter types they declare, and
 * each call is recorded when recording is on.
 */
public final class HostSupport {
    private static ClassLoader appLoader = HostSupport.class.getClassLoader();
    private static final Map<IdentityKey, Integer> ids = new HashMap<>();
    private static final ReferenceQueue<Object> collected = new ReferenceQueue<>();
    private static int nextId = 1;

    private HostSupport() {}

    /** Starts the host: the application's classes come from classPath (File.pathSeparator between entries). */
    public static void start(String classPath, boolean record) throws Exception {
        if (classPath != null && !classPath.isEmpty()) {
            String[] parts = classPath.split(File.pathSeparator);
            URL[] urls = new URL[parts.length];
            for (int i = 0; i < parts.length; ++i) urls[i] = new File(parts[i]).toURI().toURL();
            appLoader = new URLClassLoader(urls, HostSupport.class.getClassLoader());
        }
        Recorder.enabled = record;
    }

    public static ClassLoader appLoader() { return appLoader; }

    /** The class `name` ('.' between packages, '$' for nested classes) from the application's loader. */
    public static Class<?> load(String name, String member, String descriptor) {
        switch (name) {
            case "boolean": return boolean.class;
            case "int": return int.class;
            case "long": return long.class;
            case "float": return float.class;
            case "double": return double.class;
            default: break;
        }
        try {
            return Class.forName(name, true, appLoader);
        } catch (ClassNotFoundException e) {
            NoClassDefFoundError error = new NoClassDefFoundError(
                "class " + name + " not found (looking up " + member + " " + descriptor + ")");
            error.initCause(e);
            throw error;
        }
    }

    public static Object newObject(String className, String descriptor, Object[] args) throws Throwable {
        Class<?> cls = load(className, "<init>", descriptor);
        Constructor<?> ctor = (Constructor<?>) find(cls, "<init>", descriptor, args, false);
        String used = descriptorOf(ctor);
        try {
            Object made = invoke(ctor, null, args);
            Recorder.record("New", className, "<init>", used, null, args, null);
            return made;
        } catch (Throwable t) {
            Recorder.record("New", className, "<init>", used, null, args, t);
            throw t;
        }
    }

    public static Object call(Object target, String method, String descriptor, Object[] args) throws Throwable {
        Class<?> cls = target.getClass();
        Method m = (Method) find(cls, method, descriptor, args, false);
        return run("Instance", cls.getName(), m, target, args);
    }

    public static Object callStatic(String className, String method, String descriptor, Object[] args) throws Throwable {
        Class<?> cls = load(className, method, descriptor);
        Method m = (Method) find(cls, method, descriptor, args, true);
        return run("Static", className, m, null, args);
    }

    public static Object getField(Object target, String field) throws Throwable {
        Field f = field(target.getClass(), field, false);
        Object value = f.get(target);
        Recorder.record("Field", target.getClass().getName(), field, typeDescriptor(f.getType()), target, new Object[0], null);
        return value;
    }

    public static Object getStaticField(String className, String field) throws Throwable {
        Class<?> cls = load(className, field, "");
        Field f = field(cls, field, true);
        Object value = f.get(null);
        Recorder.record("StaticField", className, field, typeDescriptor(f.getType()), null, new Object[0], null);
        return value;
    }

    /** A dynamic proxy of `interfaceName` whose methods go to the C++ proxy behind `handle`. */
    public static Object newProxy(String interfaceName, long handle) {
        Class<?> iface = load(interfaceName, "<proxy>", "");
        if (!iface.isInterface())
            throw new IllegalArgumentException(interfaceName + " is not an interface");
        return ProxyHandler.make(iface, handle, appLoader);
    }

    /** The object's class name. */
    public static String className(Object object) { return object.getClass().getName(); }

    /** A small number naming `object` for as long as it lives (the call record's object ids); the
     *  numbering keeps no object alive. */
    public static int idOf(Object object) {
        synchronized (ids) {
            for (Object gone; (gone = collected.poll()) != null;) ids.remove(gone);
            IdentityKey key = new IdentityKey(object, null);
            Integer id = ids.get(key);
            if (id == null) {
                id = nextId++;
                ids.put(new IdentityKey(object, collected), id);
            }
            return id;
        }
    }

    /** A weak key compared by the identity of its object. */
    private static final class IdentityKey extends WeakReference<Object> {
        private final int hash;

        IdentityKey(Object object, ReferenceQueue<Object> queue) {
            super(object, queue);
            hash = System.identityHashCode(object);
        }

        @Override
        public int hashCode() { return hash; }

        @Override
        public boolean equals(Object other) {
            if (this == other) return true;
            if (!(other instanceof IdentityKey)) return false;
            Object mine = get();
            return mine != null && mine == ((IdentityKey) other).get();
        }
    }

    /** An array of `elementClass` holding `elements`. */
    public static Object[] arrayOf(String elementClass, Object[] elements) {
        Class<?> cls = load(elementClass, "<array>", "");
        Object[] array = (Object[]) java.lang.reflect.Array.newInstance(cls, elements.length);
        System.arraycopy(elements, 0, array, 0, elements.length);
        return array;
    }

    private static Object run(String kind, String className, Method m, Object target, Object[] args) throws Throwable {
        String used = descriptorOf(m);
        try {
            Object result = invoke(m, target, args);
            Recorder.record(kind, className, m.getName(), used, target, args, null);
            return result;
        } catch (Throwable t) {
            Recorder.record(kind, className, m.getName(), used, target, args, t);
            throw t;
        }
    }

    private static Object invoke(Executable e, Object target, Object[] args) throws Throwable {
        Object[] converted = convertAll(e.getParameterTypes(), args);
        try {
            if (!e.canAccess(target)) e.setAccessible(true);
        } catch (RuntimeException ignored) {
            // A method of a public interface or class stays callable without it.
        }
        try {
            if (e instanceof Constructor) return ((Constructor<?>) e).newInstance(converted);
            return ((Method) e).invoke(target, converted);
        } catch (InvocationTargetException ite) {
            throw ite.getCause();
        } catch (IllegalAccessException iae) {
            throw new IllegalAccessError(iae.getMessage());
        }
    }

    private static Field field(Class<?> cls, String name, boolean isStatic) {
        try {
            Field f = cls.getField(name);
            if (Modifier.isStatic(f.getModifiers()) == isStatic) return f;
        } catch (NoSuchFieldException ignored) {
            // reported below
        }
        throw new NoSuchFieldError((isStatic ? "no static field " : "no field ") + cls.getName() + "." + name);
    }

    // --- picking the method ----------------------------------------------------------------------

    private static Executable find(Class<?> cls, String name, String descriptor, Object[] args, boolean isStatic) {
        List<Executable> candidates = new ArrayList<>();
        if (name.equals("<init>")) {
            for (Constructor<?> c : cls.getConstructors()) candidates.add(c);
        } else {
            for (Method m : cls.getMethods())
                if (m.getName().equals(name) && Modifier.isStatic(m.getModifiers()) == isStatic) candidates.add(m);
        }
        if (!descriptor.isEmpty()) {
            for (Executable e : candidates)
                if (descriptorOf(e).equals(descriptor)) return e;
            throw missing(cls, name, descriptor, isStatic);
        }
        Executable best = null;
        for (Executable e : candidates) {
            if (!accepts(e.getParameterTypes(), args)) continue;
            if (best == null || moreSpecific(e.getParameterTypes(), best.getParameterTypes())) best = e;
        }
        if (best == null) throw missing(cls, name, argumentDescriptor(args), isStatic);
        return best;
    }

    private static NoSuchMethodError missing(Class<?> cls, String name, String descriptor, boolean isStatic) {
        return new NoSuchMethodError((isStatic ? "no static method " : "no method ") + cls.getName() + "." + name + descriptor);
    }

    private static boolean accepts(Class<?>[] params, Object[] args) {
        if (params.length != args.length) return false;
        for (int i = 0; i < params.length; ++i)
            if (!acceptsOne(params[i], args[i])) return false;
        return true;
    }

    private static boolean acceptsOne(Class<?> param, Object arg) {
        if (arg == null) return !param.isPrimitive();
        if (!param.isPrimitive()) return param.isInstance(arg);
        if (param == boolean.class) return arg instanceof Boolean;
        if (param == int.class) return arg instanceof Integer;
        if (param == long.class) return arg instanceof Long || arg instanceof Integer;
        if (param == float.class) return arg instanceof Float;
        if (param == double.class) return arg instanceof Double || arg instanceof Float;
        return false;
    }

    private static Object[] convertAll(Class<?>[] params, Object[] args) {
        Object[] out = new Object[args.length];
        for (int i = 0; i < args.length; ++i) {
            Object a = args[i];
            if (params[i] == long.class && a instanceof Integer) a = Long.valueOf((Integer) a);
            else if (params[i] == double.class && a instanceof Float) a = Double.valueOf((Float) a);
            out[i] = a;
        }
        return out;
    }

    private static boolean moreSpecific(Class<?>[] a, Class<?>[] b) {
        for (int i = 0; i < a.length; ++i)
            if (!b[i].isAssignableFrom(a[i])) return false;
        return true;
    }

    // --- descriptors -----------------------------------------------------------------------------

    public static String descriptorOf(Executable e) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : e.getParameterTypes()) s.append(typeDescriptor(p));
        s.append(')');
        s.append(e instanceof Method ? typeDescriptor(((Method) e).getReturnType()) : "V");
        return s.toString();
    }

    public static String typeDescriptor(Class<?> c) {
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == short.class) return "S";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == float.class) return "F";
        if (c == double.class) return "D";
        if (c.isArray()) return "[" + typeDescriptor(c.getComponentType());
        return "L" + c.getName().replace('.', '/') + ";";
    }

    private static String argumentDescriptor(Object[] args) {
        StringBuilder s = new StringBuilder("(");
        for (Object a : args) {
            if (a == null) s.append("null");
            else if (a instanceof Boolean) s.append('Z');
            else if (a instanceof Integer) s.append('I');
            else if (a instanceof Long) s.append('J');
            else if (a instanceof Float) s.append('F');
            else if (a instanceof Double) s.append('D');
            else s.append(typeDescriptor(a.getClass()));
        }
        return s.append(')').toString();
    }
}
