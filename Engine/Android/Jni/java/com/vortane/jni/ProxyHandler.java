package com.vortane.jni;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Routes the methods of a dynamic proxy to a C++ proxy. The methods of java.lang.Object are
 * answered here (identity, identity hash, a readable name); a primitive result is never null.
 * The C++ proxy is let go once the Java proxy is collected.
 */
final class ProxyHandler implements InvocationHandler {
    private static final Cleaner cleaner = Cleaner.create();

    private final long handle;
    private final String interfaceName;

    private ProxyHandler(long handle, String interfaceName) {
        this.handle = handle;
        this.interfaceName = interfaceName;
    }

    static Object make(Class<?> iface, long handle, ClassLoader loader) {
        Object proxy = Proxy.newProxyInstance(loader, new Class<?>[] {iface}, new ProxyHandler(handle, iface.getName()));
        cleaner.register(proxy, new Release(handle));
        return proxy;
    }

    /** Whether `object` is a proxy made by this host. */
    static boolean isHostProxy(Object object) {
        return object != null && Proxy.isProxyClass(object.getClass()) && Proxy.getInvocationHandler(object) instanceof ProxyHandler;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        Object[] given = args == null ? new Object[0] : args;
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == given[0];
                case "hashCode": return System.identityHashCode(proxy);
                case "toString": return interfaceName + "@proxy" + Integer.toHexString(System.identityHashCode(proxy));
                default: break;
            }
        }
        Recorder.record("Proxy", interfaceName, method.getName(), HostSupport.descriptorOf(method), proxy, given, null);
        Object answer = invoke0(handle, method.getName(), given);
        return fit(method.getReturnType(), answer);
    }

    /** The C++ answer shaped to what the method declares: a default for a missing primitive. */
    private static Object fit(Class<?> type, Object answer) {
        if (type == void.class) return null;
        if (!type.isPrimitive()) return type.isInstance(answer) ? answer : null;
        if (type == boolean.class) return answer instanceof Boolean ? answer : Boolean.FALSE;
        Number n = answer instanceof Number ? (Number) answer : Integer.valueOf(0);
        if (type == int.class) return n.intValue();
        if (type == long.class) return n.longValue();
        if (type == float.class) return n.floatValue();
        if (type == double.class) return n.doubleValue();
        if (type == short.class) return n.shortValue();
        if (type == byte.class) return n.byteValue();
        if (type == char.class) return (char) n.intValue();
        return null;
    }

    private static final class Release implements Runnable {
        private final long handle;

        Release(long handle) { this.handle = handle; }

        @Override
        public void run() { release0(handle); }
    }

    static native Object invoke0(long handle, String method, Object[] args);

    static native void release0(long handle);
}
