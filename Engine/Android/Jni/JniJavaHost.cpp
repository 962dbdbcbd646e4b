/*
 * Runs Java code from C++ through a Java VM that it starts inside the process. Start creates the
 * VM and caches the classes and method IDs that the other operations rely on. A typical operation
 * gets the thread's environment from Env, opens a LocalFrame, converts arguments with ToJava and
 * calls a static Java support method; Check then turns a Java exception into a C++ one and
 * FromJava converts the result. Calls from Java enter at Invoke0, and Release0 frees the handle
 * that NewProxy gave to Java. The activity, thread map and proxy map are shared under one mutex.
 */
#include "Engine/Android/Jni/JniJavaHost.h"

#include <dlfcn.h>
#include <jni.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaException.h"
#include "Engine/Android/JavaProxy.h"
#include "Engine/Errors/Exceptions.h"

namespace engine::android {
namespace {

// --- the one VM of the process and what start-up caches ---------------------------------------

struct Cache {
    // The classes are global references, so they can be used on any thread and outlive the local
    // frames. They also keep the classes loaded, which the method IDs below depend on.
    jclass support = nullptr, recorder = nullptr, proxyHandler = nullptr;
    jclass object = nullptr, string = nullptr, throwable = nullptr, classClass = nullptr, runtimeError = nullptr;
    jclass boolean = nullptr, integer = nullptr, longBox = nullptr, floatBox = nullptr, doubleBox = nullptr;
    jclass shortBox = nullptr, byteBox = nullptr, character = nullptr, number = nullptr;
    jclass longArray = nullptr, stringArray = nullptr, objectArray = nullptr;
    // Method IDs are plain identifiers and not references, so they need no release. Each must be
    // used with the class it was looked up on or a subclass of it.
    jmethodID newObject = nullptr, call = nullptr, callStatic = nullptr, getField = nullptr, getStaticField = nullptr;
    jmethodID newProxy = nullptr, className = nullptr, idOf = nullptr, arrayOf = nullptr, start = nullptr;
    jmethodID recCount = nullptr, recClear = nullptr, recFields = nullptr, recArgs = nullptr, recObjectId = nullptr, recTarget = nullptr,
              recThreadId = nullptr, recCurrentThread = nullptr;
    jmethodID getName = nullptr, getMessage = nullptr, componentType = nullptr;
    jmethodID boolValueOf = nullptr, intValueOf = nullptr, longValueOf = nullptr, floatValueOf = nullptr, doubleValueOf = nullptr;
    // The numeric readers are looked up on java.lang.Number, so intValue serves Integer, Short and
    // Byte alike.
    jmethodID booleanValue = nullptr, intValue = nullptr, longValue = nullptr, floatValue = nullptr, doubleValue = nullptr,
              charValue = nullptr;
};

// Null until Start has created the VM, and not reset afterwards. Env and the destructors test it
// before they touch JNI.
JavaVM* g_vm = nullptr;
// Filled once by CacheClasses during Start and read without a lock after that.
Cache g;
// Held for the whole of Start, so two threads cannot both find no VM and both try to create one.
std::mutex g_startMutex;
// Guards g_activity, g_nativeThreads and g_proxies. It is not recursive, so code holding it must
// not call anything that takes it again.
std::mutex g_stateMutex;
// The VM's threads (its cleaner among them) may still call in while the process exits, so the
// state they reach is never destroyed.
ObjectRef& g_activity = *new ObjectRef();
// Java thread id -> the native thread the host attached under it.
std::map<std::int64_t, std::thread::id>& g_nativeThreads = *new std::map<std::int64_t, std::thread::id>();
// The live Java proxy of each C++ proxy (weak), so that a proxy keeps one Java identity.
struct ProxyEntry {
    // Weak, so the map does not keep the Java proxy from being collected.
    jweak object;
    // The heap-allocated shared_ptr whose address the Java proxy carries as a long. While the
    // entry exists this handle keeps the C++ proxy alive, so the raw pointer used as the map key
    // cannot come to mean another object.
    std::shared_ptr<JavaProxy>* handle;
};
std::map<const JavaProxy*, ProxyEntry>& g_proxies = *new std::map<const JavaProxy*, ProxyEntry>();
// Atomic because several native threads may attach at the same moment and each takes its own
// number.
std::atomic<int> g_nextThreadName{1};

/// The calling thread's JNI environment; threads the VM did not start are attached on first use
/// (as daemons, under a name of their own) and detached when they end.
struct ThreadAttachment {
    JNIEnv* env = nullptr;
    // True only for a thread that Env attached itself. Threads the VM or other code attached must
    // not be detached from here.
    bool attachedHere = false;
    // The key of this thread in g_nativeThreads, kept so that the destructor can remove the entry
    // without calling Java.
    std::int64_t javaThread = 0;
    ~ThreadAttachment() {
        if (!attachedHere || !g_vm) return;
        {
            std::lock_guard lock(g_stateMutex);
            // Removed before detaching: once the Java thread has ended, its id may be given to a
            // new thread, whose entry must not be erased.
            g_nativeThreads.erase(javaThread);
        }
        g_vm->DetachCurrentThread();
        // Another thread-local destructor may still release a Java object after this one. With the
        // pointer cleared, Env asks the VM again instead of using an environment that is gone.
        env = nullptr;
        attachedHere = false;
    }
};
thread_local ThreadAttachment t_thread;

// Returns the environment of the calling thread, from the thread-local copy after the first call.
// A JNIEnv belongs to one thread, so callers fetch it here and do not hand it to another thread.
// Throws when no VM has been started or the thread cannot be attached.
JNIEnv* Env() {
    if (t_thread.env) return t_thread.env;
    if (!g_vm) throw InvalidOperationException("The JNI host has no Java VM.");
    JNIEnv* env = nullptr;
    // Succeeds when the thread is already attached, as it is when Java called into C++. The
    // environment is then only remembered, and attachedHere stays false.
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_OK) {
        t_thread.env = env;
        return env;
    }
    std::string name = fmt::format("vortane-native-{}", g_nextThreadName++);
    // The arguments point into name, which therefore has to live until the attach call has
    // returned.
    JavaVMAttachArgs args{JNI_VERSION_1_8, name.data(), nullptr};
    // Attached as a daemon, the thread does not hold up the shutdown of the VM.
    if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw InvalidOperationException("The JNI host could not attach a thread to the Java VM.");
    t_thread.env = env;
    // Set before Java is called, so the thread is detached at its end even if a later step here
    // throws.
    t_thread.attachedHere = true;
    // The recorder reports calls by Java thread id. Storing that id next to the native one lets
    // ReadCalls name the C++ thread behind a recorded call.
    t_thread.javaThread = env->CallStaticLongMethod(g.recorder, g.recCurrentThread);
    env->ExceptionClear();
    std::lock_guard lock(g_stateMutex);
    g_nativeThreads[t_thread.javaThread] = std::this_thread::get_id();
    return env;
}

/// Every host operation runs in a local reference frame of its own, popped however it ends.
class LocalFrame {
public:
    // Makes room for at least `capacity` local references. If the push fails the constructor
    // throws, the destructor does not run, and so no frame is popped that was not pushed.
    explicit LocalFrame(JNIEnv* env, jint capacity = 32) : _env(env) {
        if (_env->PushLocalFrame(capacity) != 0) {
            _env->ExceptionClear();
            throw InvalidOperationException("The Java VM is out of local references.");
        }
    }
    // Frees the local references made since the push. A result must be turned into a C++ value or
    // a global reference before this; the callers do it in their return expression, which is
    // evaluated before the frame is destroyed. Popping is also allowed while a Java exception is
    // pending.
    ~LocalFrame() { _env->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* _env;
};

// --- text ----------------------------------------------------------------------------------------

std::u16string Utf16(const std::string& text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        char32_t code = 0xFFFD;
        // The high bits of the first byte give the length of the sequence: 0xC3 >> 5 is 0x6, so
        // two bytes; 0xE2 >> 4 is 0xE, so three; 0xF0 >> 3 is 0x1E, so four. A continuation byte
        // such as 0x82 matches none and gives 0.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            // Just one byte is skipped and the code stays U+FFFD. The cut-off text E2 82 therefore
            // gives two replacement characters, one for each byte.
            ++i;
        } else {
            code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
            // Each further byte adds its low six bits. For C3 A9 the start value 0x03 becomes
            // (0x03 << 6) | 0x29 = 0xE9.
            for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += length;
        }
        if (code >= 0x10000) {
            // Codes beyond 16 bits are split into a surrogate pair. U+1F600 leaves 0xF600, whose
            // upper ten bits give D83D and whose lower ten bits give DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// Encodes `n` UTF-16 units as UTF-8, the reverse of Utf16. The length is passed in because the
// characters JNI hands out need not end with a zero.
std::string Utf8(const char16_t* s, std::size_t n) {
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        char32_t code = s[i];
        // A high surrogate directly followed by a low one is joined into one code, and ++i
        // consumes the second unit: D83D DE00 gives 0x1F600. A surrogate without its partner stays
        // as it is and takes the three-byte branch below.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// Goes through UTF-16 because NewStringUTF expects the modified UTF-8 of JNI, which encodes zero
// characters and codes above U+FFFF differently. Returns a local reference. A failed allocation
// leaves a Java exception pending.
jstring NewJString(JNIEnv* env, const std::string& text) {
    auto wide = Utf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}

// A null reference reads as empty text, so a caller that must tell null from empty has to test the
// reference first.
std::string ReadJString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        throw InvalidOperationException("The Java VM could not read a string.");
    }
    // The length counts UTF-16 units, not characters. The text is copied out before the VM's
    // buffer is released.
    std::string out = Utf8(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(env->GetStringLength(text)));
    env->ReleaseStringChars(text, chars);
    return out;
}

// --- errors --------------------------------------------------------------------------------------

/// Turns the pending Java exception (if any) into a JavaException.
void Check(JNIEnv* env) {
    // Without a pending exception this costs a single query, so it can follow each call into Java.
    if (!env->ExceptionCheck()) return;
    jthrowable thrown = env->ExceptionOccurred();
    // JNI permits few calls while an exception is pending, and the getName and getMessage calls
    // below are not among them. The local reference taken first keeps the exception object
    // available.
    env->ExceptionClear();
    std::string javaClass = "java.lang.Throwable";
    std::string message;
    auto cls = static_cast<jclass>(env->GetObjectClass(thrown));
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, g.getName));
    // Reading the details may itself throw. Such a second exception is dropped, and the default
    // class name or the empty message stands in for what could not be read.
    if (!env->ExceptionCheck() && name) javaClass = ReadJString(env, name);
    env->ExceptionClear();
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, g.getMessage));
    if (!env->ExceptionCheck() && text) message = ReadJString(env, text);
    env->ExceptionClear();
    // Released by hand because some callers, such as objectId and ClearCalls, open no local frame,
    // and an attached native thread has no return to Java that would free them. Deleting a null
    // reference is allowed.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(thrown);
    throw JavaException(javaClass, message);
}

// --- objects -------------------------------------------------------------------------------------

/// A Java object held by a global reference for as long as any handle to it lives.
class JniObject final : public HostObject {
public:
    // The local reference dies with its frame and is valid on one thread. The global one made from
    // it can be used from any thread until the destructor deletes it.
    JniObject(JNIEnv* env, jobject local) : _ref(env->NewGlobalRef(local)) {
        auto name = static_cast<jstring>(env->CallStaticObjectMethod(g.support, g.className, local));
        Check(env);
        _className = ReadJString(env, name);
        env->DeleteLocalRef(name);
    }
    ~JniObject() override {
        if (!g_vm || !_ref) return;
        try {
            // The last handle may be dropped on a thread the VM has not seen yet, so this can
            // attach the thread and can throw. A destructor must not let that out.
            Env()->DeleteGlobalRef(_ref);
        } catch (...) {
            // The thread could not be attached: the reference stays, which is all that is lost.
        }
    }
    const std::string& className() const override { return _className; }
    int objectId() const override {
        // The id is fetched from Java on first use, with 0 meaning not asked yet. Threads that
        // arrive together may each ask; the atomic keeps the store and the load well defined.
        int id = _id.load();
        if (id != 0) return id;
        JNIEnv* env = Env();
        id = env->CallStaticIntMethod(g.support, g.idOf, _ref);
        Check(env);
        _id.store(id);
        return id;
    }
    jobject ref() const noexcept { return _ref; }

private:
    jobject _ref;
    std::string _className;
    mutable std::atomic<int> _id{0};
};

// Lends the global reference inside the handle without making a new one. It stays valid while the
// handle lives and must not be deleted by the caller. A null handle gives a null reference, and an
// object of another host is refused.
jobject RefOf(const ObjectRef& object) {
    if (!object) return nullptr;
    auto* ours = dynamic_cast<const JniObject*>(object.get());
    if (!ours)
        throw JavaException("java.lang.IllegalArgumentException",
                            fmt::format("{} is not an object of the JNI host", object->className()));
    return ours->ref();
}

jobject ToJava(JNIEnv* env, const JavaValue& value);

// Builds a Java array and returns it as a local reference. Long arrays are filled directly; arrays
// of objects are collected as Object[] first and then handed to the support class together with
// the name of the element class.
jobject ArrayToJava(JNIEnv* env, const JavaArray& array) {
    auto size = static_cast<jsize>(array.elements.size());
    if (array.elementType == "J") {
        jlongArray out = env->NewLongArray(size);
        Check(env);
        for (jsize i = 0; i < size; ++i) {
            // An element holding another alternative makes std::get throw std::bad_variant_access,
            // so a "J" array must hold std::int64_t throughout.
            jlong v = std::get<std::int64_t>(array.elements[static_cast<std::size_t>(i)]);
            env->SetLongArrayRegion(out, i, 1, &v);
        }
        return out;
    }
    // The shortest class descriptor has three characters, as in "Lx;". Primitive types other than
    // long, and arrays of arrays, are refused here.
    if (array.elementType.size() < 3 || array.elementType.front() != 'L')
        throw JavaException("java.lang.IllegalArgumentException",
                            fmt::format("arrays of {} do not cross the bridge", array.elementType));
    jobjectArray elements = env->NewObjectArray(size, g.object, nullptr);
    Check(env);
    for (jsize i = 0; i < size; ++i) {
        jobject e = ToJava(env, array.elements[static_cast<std::size_t>(i)]);
        env->SetObjectArrayElement(elements, i, e);
        // Dropped in each round, so the number of live local references does not grow with the
        // length of the array.
        env->DeleteLocalRef(e);
    }
    // The support class takes a class name with dots, not a descriptor: "Ljava/lang/String;" is
    // passed as "java.lang.String".
    jstring element = NewJString(env, ClassOfDescriptor(array.elementType));
    jobject out = env->CallStaticObjectMethod(g.support, g.arrayOf, element, elements);
    Check(env);
    return out;
}

// Converts one value to a new local reference that the caller may delete. Primitives are boxed
// through valueOf, since arguments travel in an Object[]. The null alternative matches no branch
// and leaves the result null. An object gets a local reference of its own, because its shared
// global one must not go to DeleteLocalRef.
jobject ToJava(JNIEnv* env, const JavaValue& value) {
    jobject out = nullptr;
    if (auto* b = std::get_if<bool>(&value)) out = env->CallStaticObjectMethod(g.boolean, g.boolValueOf, static_cast<jboolean>(*b));
    else if (auto* i = std::get_if<std::int32_t>(&value)) out = env->CallStaticObjectMethod(g.integer, g.intValueOf, static_cast<jint>(*i));
    else if (auto* l = std::get_if<std::int64_t>(&value)) out = env->CallStaticObjectMethod(g.longBox, g.longValueOf, static_cast<jlong>(*l));
    else if (auto* f = std::get_if<float>(&value)) out = env->CallStaticObjectMethod(g.floatBox, g.floatValueOf, static_cast<jfloat>(*f));
    else if (auto* d = std::get_if<double>(&value)) out = env->CallStaticObjectMethod(g.doubleBox, g.doubleValueOf, static_cast<jdouble>(*d));
    else if (auto* s = std::get_if<std::string>(&value)) out = NewJString(env, *s);
    else if (auto* o = std::get_if<ObjectRef>(&value)) out = *o ? env->NewLocalRef(RefOf(*o)) : nullptr;
    else if (auto* a = std::get_if<ArrayRef>(&value)) out = *a ? ArrayToJava(env, **a) : nullptr;
    // One check covers the branches above, whichever of them ran: boxing, string creation and
    // array building can each leave an exception pending.
    Check(env);
    return out;
}

// Packs the arguments in order into an Object[]. No arguments give an array of length 0, not a
// null reference.
jobjectArray ArgsToJava(JNIEnv* env, const std::vector<JavaValue>& args) {
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(args.size()), g.object, nullptr);
    Check(env);
    for (std::size_t i = 0; i < args.size(); ++i) {
        jobject v = ToJava(env, args[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), v);
        env->DeleteLocalRef(v);
    }
    return out;
}

// Converts a Java reference to a value of the bridge without consuming the reference. Boxes are
// opened, strings and the supported arrays are copied, and anything else becomes a handle. Since
// objects get a new handle each time, two reads of one Java object give different pointers, and
// objectId is what identifies it.
JavaValue FromJava(JNIEnv* env, jobject value) {
    if (!value) return std::monostate{};
    auto is = [&](jclass cls) { return env->IsInstanceOf(value, cls) == JNI_TRUE; };
    JavaValue out;
    if (is(g.string)) out = ReadJString(env, static_cast<jstring>(value));
    else if (is(g.boolean)) out = env->CallBooleanMethod(value, g.booleanValue) == JNI_TRUE;
    else if (is(g.integer) || is(g.shortBox) || is(g.byteBox)) out = static_cast<std::int32_t>(env->CallIntMethod(value, g.intValue));
    else if (is(g.longBox)) out = static_cast<std::int64_t>(env->CallLongMethod(value, g.longValue));
    else if (is(g.floatBox)) out = static_cast<float>(env->CallFloatMethod(value, g.floatValue));
    else if (is(g.doubleBox)) out = static_cast<double>(env->CallDoubleMethod(value, g.doubleValue));
    else if (is(g.character)) out = static_cast<std::int32_t>(env->CallCharMethod(value, g.charValue));
    else if (is(g.longArray)) {
        auto array = static_cast<jlongArray>(value);
        std::vector<std::int64_t> values(static_cast<std::size_t>(env->GetArrayLength(array)));
        std::vector<jlong> raw(values.size());
        // An empty vector may have no storage to point to, so the copy is skipped for length 0.
        if (!raw.empty()) env->GetLongArrayRegion(array, 0, static_cast<jsize>(raw.size()), raw.data());
        // Copied one by one because jlong and std::int64_t need not be the same C++ type.
        for (std::size_t i = 0; i < raw.size(); ++i) values[i] = raw[i];
        out = MakeLongArray(values);
    } else if (is(g.objectArray)) {
        auto array = static_cast<jobjectArray>(value);
        auto made = std::make_shared<JavaArray>();
        auto cls = env->GetObjectClass(value);
        // The element type is taken from the array's class and not from its elements, so it is
        // known for an empty array as well.
        auto component = static_cast<jclass>(env->CallObjectMethod(cls, g.componentType));
        Check(env);
        auto componentName = static_cast<jstring>(env->CallObjectMethod(component, g.getName));
        Check(env);
        made->elementType = DescriptorOfClass(ReadJString(env, componentName));
        env->DeleteLocalRef(componentName);
        env->DeleteLocalRef(component);
        env->DeleteLocalRef(cls);
        jsize n = env->GetArrayLength(array);
        for (jsize i = 0; i < n; ++i) {
            jobject e = env->GetObjectArrayElement(array, i);
            // Each element is converted by the same rules, so strings are copied and boxes opened
            // inside arrays too.
            made->elements.push_back(FromJava(env, e));
            env->DeleteLocalRef(e);
        }
        out = ArrayRef(made);
    } else {
        out = ObjectRef(std::make_shared<JniObject>(env, value));
    }
    // Catches an exception left by one of the unboxing calls before the value is handed out.
    Check(env);
    return out;
}

// --- proxies -------------------------------------------------------------------------------------

void ThrowIntoJava(JNIEnv* env, const std::string& message) {
    // A pending exception is kept, since it is the earlier cause and ThrowNew must not be called
    // on top of it.
    if (env->ExceptionCheck()) return;
    // This only marks the exception as pending. Java sees it once the native method has returned.
    env->ThrowNew(g.runtimeError, message.c_str());
}

// Called by the Java proxies: runs the C++ proxy. Nothing C++ leaves this function.
jobject JNICALL Invoke0(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
    try {
        auto& proxy = *reinterpret_cast<std::shared_ptr<JavaProxy>*>(handle);
        std::string name = ReadJString(env, method);
        std::vector<JavaValue> values;
        // A Java proxy may pass null instead of an empty array for a method without arguments;
        // both give an empty list.
        jsize n = args ? env->GetArrayLength(args) : 0;
        for (jsize i = 0; i < n; ++i) {
            jobject e = env->GetObjectArrayElement(args, i);
            values.push_back(FromJava(env, e));
            env->DeleteLocalRef(e);
        }
        // JavaProxy::Invoke is noexcept, so the handlers below serve the conversions before and
        // after it.
        JavaValue answer = proxy->Invoke(name, values);
        return ToJava(env, answer);
    } catch (const std::exception& e) {
        ThrowIntoJava(env, std::string("C++ proxy failed: ") + e.what());
    } catch (...) {
        ThrowIntoJava(env, "C++ proxy failed");
    }
    // Reached only after a failure, where the pending exception takes the place of the result.
    return nullptr;
}

// Ends the Java side's ownership of a handle. After this the address must not be passed to Invoke0
// again.
void JNICALL Release0(JNIEnv* env, jclass, jlong handle) {
    try {
        auto* owned = reinterpret_cast<std::shared_ptr<JavaProxy>*>(handle);
        {
            std::lock_guard lock(g_stateMutex);
            auto found = g_proxies.find(owned->get());
            // The entry may already belong to a newer Java proxy of the same C++ object, in which
            // case its handle differs and it has to stay.
            if (found != g_proxies.end() && found->second.handle == owned) {
                env->DeleteWeakGlobalRef(found->second.object);
                g_proxies.erase(found);
            }
        }
        // This may drop the last reference and run the destructor of the C++ proxy, which is code
        // of a subclass. It therefore happens after the lock is released.
        delete owned;
    } catch (...) {
        // Nothing may leave into Java.
    }
}

// --- start-up ------------------------------------------------------------------------------------

jclass GlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        throw InvalidOperationException(fmt::format("The Java VM started, but the host's class {} is missing.", name));
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// Method IDs depend on the exact name and signature, return type included. Looking them up at
// start-up makes a mismatch with the host's Java classes fail there and not at the first use.
jmethodID Static(JNIEnv* env, jclass cls, const char* name, const char* sig) {
    jmethodID id = env->GetStaticMethodID(cls, name, sig);
    if (!id) {
        env->ExceptionClear();
        throw InvalidOperationException(fmt::format("The host's Java method {}{} is missing.", name, sig));
    }
    return id;
}

jmethodID Instance(JNIEnv* env, jclass cls, const char* name, const char* sig) {
    jmethodID id = env->GetMethodID(cls, name, sig);
    if (!id) {
        env->ExceptionClear();
        throw InvalidOperationException(fmt::format("The host's Java method {}{} is missing.", name, sig));
    }
    return id;
}

// Runs once, on the thread that created the VM. Classes come first because each method lookup
// needs its class.
void CacheClasses(JNIEnv* env) {
    g.support = GlobalClass(env, "com/vortane/jni/HostSupport");
    g.recorder = GlobalClass(env, "com/vortane/jni/Recorder");
    g.proxyHandler = GlobalClass(env, "com/vortane/jni/ProxyHandler");
    g.object = GlobalClass(env, "java/lang/Object");
    g.string = GlobalClass(env, "java/lang/String");
    g.throwable = GlobalClass(env, "java/lang/Throwable");
    g.classClass = GlobalClass(env, "java/lang/Class");
    g.runtimeError = GlobalClass(env, "java/lang/RuntimeException");
    g.boolean = GlobalClass(env, "java/lang/Boolean");
    g.integer = GlobalClass(env, "java/lang/Integer");
    g.longBox = GlobalClass(env, "java/lang/Long");
    g.floatBox = GlobalClass(env, "java/lang/Float");
    g.doubleBox = GlobalClass(env, "java/lang/Double");
    g.shortBox = GlobalClass(env, "java/lang/Short");
    g.byteBox = GlobalClass(env, "java/lang/Byte");
    g.character = GlobalClass(env, "java/lang/Character");
    g.number = GlobalClass(env, "java/lang/Number");
    g.longArray = GlobalClass(env, "[J");
    g.stringArray = GlobalClass(env, "[Ljava/lang/String;");
    g.objectArray = GlobalClass(env, "[Ljava/lang/Object;");

    const char* objects = "[Ljava/lang/Object;";
    g.start = Static(env, g.support, "start", "(Ljava/lang/String;Z)V");
    // The formatted signature is a temporary that lives until the end of the statement, long
    // enough for the lookup.
    g.newObject = Static(env, g.support, "newObject", fmt::format("(Ljava/lang/String;Ljava/lang/String;{})Ljava/lang/Object;", objects).c_str());
    g.call = Static(env, g.support, "call", fmt::format("(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;{})Ljava/lang/Object;", objects).c_str());
    g.callStatic = Static(env, g.support, "callStatic", fmt::format("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;{})Ljava/lang/Object;", objects).c_str());
    g.getField = Static(env, g.support, "getField", "(Ljava/lang/Object;Ljava/lang/String;)Ljava/lang/Object;");
    g.getStaticField = Static(env, g.support, "getStaticField", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Object;");
    // The J parameter carries the C++ handle as a long, the same value that invoke0 and release0
    // receive as their first argument.
    g.newProxy = Static(env, g.support, "newProxy", "(Ljava/lang/String;J)Ljava/lang/Object;");
    g.className = Static(env, g.support, "className", "(Ljava/lang/Object;)Ljava/lang/String;");
    g.idOf = Static(env, g.support, "idOf", "(Ljava/lang/Object;)I");
    g.arrayOf = Static(env, g.support, "arrayOf", fmt::format("(Ljava/lang/String;{}){}", objects, objects).c_str());
    g.recCount = Static(env, g.recorder, "count", "()I");
    g.recClear = Static(env, g.recorder, "clear", "()V");
    g.recFields = Static(env, g.recorder, "fields", "(I)[Ljava/lang/String;");
    g.recArgs = Static(env, g.recorder, "args", "(I)[Ljava/lang/Object;");
    g.recObjectId = Static(env, g.recorder, "objectId", "(I)I");
    g.recTarget = Static(env, g.recorder, "target", "(I)Ljava/lang/Object;");
    g.recThreadId = Static(env, g.recorder, "threadId", "(I)J");
    g.recCurrentThread = Static(env, g.recorder, "currentThreadId", "()J");
    g.getName = Instance(env, g.classClass, "getName", "()Ljava/lang/String;");
    g.getMessage = Instance(env, g.throwable, "getMessage", "()Ljava/lang/String;");
    g.componentType = Instance(env, g.classClass, "getComponentType", "()Ljava/lang/Class;");
    g.boolValueOf = Static(env, g.boolean, "valueOf", "(Z)Ljava/lang/Boolean;");
    g.intValueOf = Static(env, g.integer, "valueOf", "(I)Ljava/lang/Integer;");
    g.longValueOf = Static(env, g.longBox, "valueOf", "(J)Ljava/lang/Long;");
    g.floatValueOf = Static(env, g.floatBox, "valueOf", "(F)Ljava/lang/Float;");
    g.doubleValueOf = Static(env, g.doubleBox, "valueOf", "(D)Ljava/lang/Double;");
    g.booleanValue = Instance(env, g.boolean, "booleanValue", "()Z");
    g.intValue = Instance(env, g.number, "intValue", "()I");
    g.longValue = Instance(env, g.number, "longValue", "()J");
    g.floatValue = Instance(env, g.number, "floatValue", "()F");
    g.doubleValue = Instance(env, g.number, "doubleValue", "()D");
    g.charValue = Instance(env, g.character, "charValue", "()C");

    JNINativeMethod natives[] = {
        {const_cast<char*>("invoke0"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&Invoke0)},
        {const_cast<char*>("release0"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Release0)},
    };
    // Binds the native methods of the proxy class to the functions above, which must be done
    // before the first proxy is called or released. The count has to match the table.
    if (env->RegisterNatives(g.proxyHandler, natives, 2) != 0) {
        env->ExceptionClear();
        throw InvalidOperationException("The Java VM started, but the host's native methods could not be registered.");
    }
}

// Copies the recorded calls out of Java, oldest index first, into plain C++ values. The count is
// read once, so calls recorded while the loop runs are left out.
std::vector<JniCall> ReadCalls() {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jint count = env->CallStaticIntMethod(g.recorder, g.recCount);
    Check(env);
    std::vector<JniCall> calls;
    calls.reserve(static_cast<std::size_t>(count));
    std::map<std::int64_t, std::thread::id> natives;
    {
        std::lock_guard lock(g_stateMutex);
        // A copy is taken so that the mutex is free during the calls into Java below. Release0
        // needs it on whatever thread the VM calls it from.
        natives = g_nativeThreads;
    }
    for (jint i = 0; i < count; ++i) {
        // A frame for each record bounds the local references, however many calls were recorded.
        LocalFrame each(env, 16);
        auto fields = static_cast<jobjectArray>(env->CallStaticObjectMethod(g.recorder, g.recFields, i));
        Check(env);
        // Reads one text of the record. The positions 0 to 5 used below must match the order in
        // which the Java recorder fills the array; a null entry reads as empty text.
        auto field = [&](jsize k) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(fields, k));
            std::string text = ReadJString(env, s);
            env->DeleteLocalRef(s);
            return text;
        };
        JniCall c;
        const std::string kind = field(0);
        // A kind that matches none of the five names counts as a proxy call.
        c.call.kind = kind == "New" ? JavaCall::Kind::New : kind == "Instance" ? JavaCall::Kind::Instance
                    : kind == "Static" ? JavaCall::Kind::Static : kind == "Field" ? JavaCall::Kind::Field
                    : kind == "StaticField" ? JavaCall::Kind::StaticField : JavaCall::Kind::Proxy;
        c.call.className = field(1);
        c.call.method = field(2);
        c.call.signature = field(3);
        c.call.error = field(4);
        c.threadName = field(5);
        auto args = env->CallStaticObjectMethod(g.recorder, g.recArgs, i);
        Check(env);
        JavaValue recordedArgs = FromJava(env, args);
        // The argument list arrives as an Object[], so its converted elements are the arguments.
        // Anything else leaves the list as it was.
        if (auto* array = std::get_if<ArrayRef>(&recordedArgs); array && *array) c.call.args = (*array)->elements;
        jobject target = env->CallStaticObjectMethod(g.recorder, g.recTarget, i);
        Check(env);
        if (target) c.target = std::get<ObjectRef>(FromJava(env, target));
        c.call.objectId = env->CallStaticIntMethod(g.recorder, g.recObjectId, i);
        c.javaThread = env->CallStaticLongMethod(g.recorder, g.recThreadId, i);
        Check(env);
        // The map has entries only for threads that Env attached and that have not ended. For
        // other threads the native id is left untouched.
        if (auto found = natives.find(c.javaThread); found != natives.end()) c.call.thread = found->second;
        calls.push_back(std::move(c));
    }
    return calls;
}

} // namespace

// Creates the VM, prepares the Java side and returns the host. The environment is checked before
// the VM is created, because a process gets a single attempt that succeeds. Failures in these
// steps are reported as InvalidOperationException.
std::shared_ptr<JniJavaHost> JniJavaHost::Start(const JniHostOptions& options) {
    std::lock_guard lock(g_startMutex);
    const std::string library = options.jvmLibrary.empty() ? std::string(VORTANE_JVM_LIBRARY) : options.jvmLibrary;
    const std::string hostJar = options.hostJar.empty() ? std::string(VORTANE_JNI_HOST_JAR) : options.hostJar;
    std::error_code ec;
    // The VM accepts a class path entry that does not exist, so a missing archive would otherwise
    // show up only later, as a missing class.
    if (!std::filesystem::is_regular_file(hostJar, ec))
        throw InvalidOperationException(fmt::format("The Java VM could not start: the host's classes {} are missing.", hostJar));
    // RTLD_GLOBAL makes the VM's symbols visible to libraries loaded later. The library is not
    // closed again, since the VM's code has to stay mapped.
    void* jvm = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) {
        const char* why = dlerror();
        throw InvalidOperationException(fmt::format("The Java VM could not start: cannot open {} ({}).", library, why ? why : "unknown error"));
    }
    if (g_vm) throw InvalidOperationException("The Java VM could not start: one already runs in this process (JNI allows one).");
    using Create = jint(JNICALL*)(JavaVM**, void**, void*);
    using Created = jint(JNICALL*)(JavaVM**, jsize, jsize*);
    auto create = reinterpret_cast<Create>(dlsym(jvm, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<Created>(dlsym(jvm, "JNI_GetCreatedJavaVMs"));
    if (!create || !created)
        throw InvalidOperationException(fmt::format("The Java VM could not start: {} is not a Java VM library.", library));
    jsize running = 0;
    JavaVM* existing = nullptr;
    // g_vm knows only a VM started here. This question to the library also finds one that other
    // code in the process has created.
    if (created(&existing, 1, &running) == JNI_OK && running > 0)
        throw InvalidOperationException("The Java VM could not start: one already runs in this process (JNI allows one).");

    // The list is completed before any pointer into it is taken, because growing it could move the
    // strings. It must also outlive the creation call, which reads the options through those
    // pointers.
    std::vector<std::string> texts{"-Djava.class.path=" + hostJar};
    for (const auto& o : options.jvmOptions) texts.push_back(o);
    std::vector<JavaVMOption> vmOptions;
    for (auto& t : texts) vmOptions.push_back(JavaVMOption{t.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the creation fail instead of being ignored.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK)
        throw InvalidOperationException(fmt::format("The Java VM could not start: JNI_CreateJavaVM failed with code {}.", rc));
    // From here on another Start is refused, even if a step below throws, as the VM stays in the
    // process.
    g_vm = vm;
    t_thread.env = env;  // the starting thread stays attached: the VM was made on it
    CacheClasses(env);
    {
        // The frame ends before the host object is made, and with it the reference to the class
        // path string.
        LocalFrame frame(env);
        jstring classPath = NewJString(env, options.classPath);
        env->CallStaticVoidMethod(g.support, g.start, classPath, static_cast<jboolean>(options.recordCalls));
        // A Java exception from the start method is rethrown as the error type used for the other
        // start-up failures, with its text kept.
        try {
            Check(env);
        } catch (const JavaException& e) {
            throw InvalidOperationException(fmt::format("The Java VM started, but the host could not: {}", e.what()));
        }
    }
    std::shared_ptr<JniJavaHost> host(new JniJavaHost());
    // The activity is created last, because NewObject needs the cached methods and the started
    // support class.
    if (!options.activityClass.empty()) host->SetCurrentActivity(host->NewObject(options.activityClass, "", {}));
    return host;
}

// The bridge receives the host only after Start has succeeded; if that throws, the bridge's
// current host is left as it was.
std::shared_ptr<JniJavaHost> JniJavaHost::Install(const JniHostOptions& options) {
    auto host = Start(options);
    AndroidBridge::SetHost(host);
    return host;
}

JniJavaHost::~JniJavaHost() = default;

// Lets the support class construct the object from names and packed arguments. An exception from
// the Java constructor surfaces here as a JavaException.
ObjectRef JniJavaHost::NewObject(const std::string& className, const std::string& signature,
                                 const std::vector<JavaValue>& args) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jstring cls = NewJString(env, className);
    jstring sig = NewJString(env, signature);
    jobjectArray values = ArgsToJava(env, args);
    jobject made = env->CallStaticObjectMethod(g.support, g.newObject, cls, sig, values);
    Check(env);
    // The handle holds a global reference by the time the frame is popped, so the object outlives
    // it.
    return std::get<ObjectRef>(FromJava(env, made));
}

JavaValue JniJavaHost::CallMethod(const ObjectRef& target, const std::string& method, const std::string& signature,
                                  const std::vector<JavaValue>& args) {
    // Null is answered with the exception Java itself would raise, before any call is made.
    if (!target) throw JavaException("java.lang.NullPointerException", fmt::format("{} called on null", method));
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jstring name = NewJString(env, method);
    jstring sig = NewJString(env, signature);
    jobjectArray values = ArgsToJava(env, args);
    // RefOf throws for an object of another host before Java is entered. The target needs no local
    // copy, as the caller's handle keeps it alive during the call.
    jobject result = env->CallStaticObjectMethod(g.support, g.call, RefOf(target), name, sig, values);
    Check(env);
    // A void method and a null result both come back from Java as null and give the null
    // alternative.
    return FromJava(env, result);
}

JavaValue JniJavaHost::CallStaticMethod(const std::string& className, const std::string& method,
                                        const std::string& signature, const std::vector<JavaValue>& args) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jstring cls = NewJString(env, className);
    jstring name = NewJString(env, method);
    jstring sig = NewJString(env, signature);
    jobjectArray values = ArgsToJava(env, args);
    jobject result = env->CallStaticObjectMethod(g.support, g.callStatic, cls, name, sig, values);
    Check(env);
    return FromJava(env, result);
}

JavaValue JniJavaHost::GetField(const ObjectRef& target, const std::string& field) {
    // Tested here for the same reason as in CallMethod, so that the message can name the field.
    if (!target) throw JavaException("java.lang.NullPointerException", fmt::format("field {} read on null", field));
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jstring name = NewJString(env, field);
    jobject result = env->CallStaticObjectMethod(g.support, g.getField, RefOf(target), name);
    Check(env);
    return FromJava(env, result);
}

JavaValue JniJavaHost::GetStaticField(const std::string& className, const std::string& field) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jstring cls = NewJString(env, className);
    jstring name = NewJString(env, field);
    jobject result = env->CallStaticObjectMethod(g.support, g.getStaticField, cls, name);
    Check(env);
    return FromJava(env, result);
}

// Returns the Java object of a C++ proxy, reusing the existing one while it is alive. Otherwise a
// new one is made and given shared ownership of the C++ proxy through a handle, which Release0
// later deletes.
ObjectRef JniJavaHost::NewProxy(std::shared_ptr<JavaProxy> proxy) {
    if (!proxy) throw ArgumentNullException("proxy");
    JNIEnv* env = Env();
    LocalFrame frame(env);
    {
        // The same C++ proxy keeps one Java object while the Java side holds it.
        std::lock_guard lock(g_stateMutex);
        if (auto found = g_proxies.find(proxy.get()); found != g_proxies.end()) {
            // A weak reference must not be used directly, since its object can be collected at any
            // moment. Making a local one either pins the object or gives null when it is already
            // gone.
            jobject live = env->NewLocalRef(found->second.object);
            if (live) return std::get<ObjectRef>(FromJava(env, live));
        }
    }
    // A separate shared_ptr on the heap, because Java can carry only its address. It is the Java
    // side's own share in the proxy and works after the caller has dropped its share.
    auto* handle = new std::shared_ptr<JavaProxy>(proxy);
    jstring name = NewJString(env, proxy->interfaceName());
    jobject made = env->CallStaticObjectMethod(g.support, g.newProxy, name, reinterpret_cast<jlong>(handle));
    if (env->ExceptionCheck()) {
        // No Java proxy came back to own the handle, so it is freed here. Check then throws the
        // pending exception.
        delete handle;
        Check(env);
    }
    {
        std::lock_guard lock(g_stateMutex);
        auto& entry = g_proxies[proxy.get()];
        // An entry left by a collected Java proxy is replaced, and its weak reference is freed.
        // Its old handle is not: the old proxy's Release0 still arrives, sees a different handle
        // in the map and deletes just its own.
        if (entry.object) env->DeleteWeakGlobalRef(entry.object);
        entry = ProxyEntry{env->NewWeakGlobalRef(made), handle};
    }
    return std::get<ObjectRef>(FromJava(env, made));
}

ObjectRef JniJavaHost::CurrentActivity() {
    std::lock_guard lock(g_stateMutex);
    // The handle is copied under the lock, so the caller's activity stays alive even if another
    // thread replaces the current one.
    return g_activity;
}

void JniJavaHost::SetCurrentActivity(ObjectRef activity) {
    // Called only for its check: an object of another host throws here, before anything is stored.
    // A null activity is accepted and clears the current one.
    if (activity) RefOf(activity);
    std::lock_guard lock(g_stateMutex);
    g_activity = std::move(activity);
}

std::vector<JniCall> JniJavaHost::Calls() const { return ReadCalls(); }

// Reads the whole record and filters it in C++, so the cost follows the number of recorded calls
// and not the number of matches. The order is kept.
std::vector<JniCall> JniJavaHost::CallsTo(const std::string& method) const {
    std::vector<JniCall> out;
    for (auto& c : ReadCalls())
        if (c.call.method == method) out.push_back(std::move(c));
    return out;
}

// Compares the class name as the recorder stored it, by exact text; subclasses and superclasses do
// not match.
std::vector<JniCall> JniJavaHost::CallsTo(const std::string& className, const std::string& method) const {
    std::vector<JniCall> out;
    for (auto& c : ReadCalls())
        if (c.call.method == method && c.call.className == className) out.push_back(std::move(c));
    return out;
}

void JniJavaHost::ClearCalls() {
    JNIEnv* env = Env();
    // Makes no local references, which is why no frame is opened here.
    env->CallStaticVoidMethod(g.recorder, g.recClear);
    Check(env);
}

} // namespace engine::android
