/*
 * Exercises the JNI host on a real Java VM: proxies called from Java, native and SDK threads,
 * overload lookup, strings and errors crossing over, bad input, and finally the kit's analytics
 * and attribution plugins. Many tests make a call through the bridge and then read the host's
 * record of it, with its signature, arguments, error and thread. The record is emptied before each
 * test, so the counts belong to that test alone. Aliases such as JniProxies give groups of tests
 * their own suite name over the same fixture.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/Adjust/AdjustPlugin_Android.h"
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsPlugin_Android.h"
#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Android/JavaProxy.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"
#include "Engine/Errors/Exceptions.h"
#include "JniHostFixture.h"

using engine::android::JavaClass;
using engine::android::JavaException;
using engine::android::JavaObject;
using engine::android::JavaProxy;
using engine::android::JavaValue;
using ::testing::HasSubstr;

namespace android_jni_tests {
namespace {

/// A touch listener whose C++ side notes every method that reached it.
class TouchListener final : public JavaProxy {
public:
    explicit TouchListener(bool consume, bool answer = true) : JavaProxy("android.view.View$OnTouchListener") {
        // Without `answer` no onTouch handler is registered, which lets a test see what Java
        // receives from a proxy that has no reply.
        if (answer) On("onTouch", [this, consume](const auto&) -> JavaValue { reached.push_back("onTouch"); return consume; });
        // These handlers exist to be missed: the host should answer the Object methods itself, and
        // an entry in `reached` would show that it passed one on.
        for (const char* objectMethod : {"equals", "hashCode", "toString"})
            On(objectMethod, [this, objectMethod](const auto&) -> JavaValue { reached.push_back(objectMethod); return {}; });
    }
    std::vector<std::string> reached;
};

// Names the Java thread the caller runs on; inside a proxy handler that is the thread which fired
// the callback.
std::string JavaThreadName() {
    return JavaClass("java.lang.Thread").CallStatic<JavaObject>("currentThread").Call<std::string>("getName");
}

using JniProxies = JniHostTest;

TEST_F(JniProxies, ObjectMethodsAreAnsweredByTheHostAndPrimitiveResultsAreNeverNull) {
    auto listener = std::make_shared<TouchListener>(true);
    auto view = JavaObject::New("android.view.View", activity);
    view.Call("setOnTouchListener", listener);
    EXPECT_TRUE(view.Call<bool>("touch"));

    // toString|hashCode|equals(self)|equals(other), as the framework's collections use them.
    const auto described = view.Call<std::string>("describeListener");
    // The proxy's hashCode must equal the JVM's own identity hash. With an identity of 1234, the
    // description has to end in "|1234|true|false".
    const int identity = JavaClass("java.lang.System").CallStatic<int>("identityHashCode", listener->javaObject());
    EXPECT_THAT(described, HasSubstr("android.view.View$OnTouchListener@proxy"));
    EXPECT_THAT(described, ::testing::EndsWith("|" + std::to_string(identity) + "|true|false"));
    // The description made Java call toString, hashCode and equals, yet only the touch may have
    // reached C++.
    EXPECT_EQ(listener->reached, (std::vector<std::string>{"onTouch"}));

    // A proxy that answers nothing gives the primitive's default, not a null the proxy cannot return.
    auto silent = std::make_shared<TouchListener>(true, false);
    view.Call("setOnTouchListener", silent);
    // onTouch returns a primitive boolean, and a Java proxy that returns null for one raises a
    // NullPointerException, so the missing answer has to arrive as false.
    EXPECT_FALSE(view.Call<bool>("touch"));
}

TEST_F(JniProxies, OneCppProxyKeepsOneJavaIdentity) {
    auto listener = std::make_shared<TouchListener>(true);
    auto first = listener->javaObject();
    auto again = listener->javaObject();
    // A proxy's equals compares identity, so true means the second javaObject() gave the same Java
    // object and not a second wrapper. Java code that removes a listener by equality depends on
    // this.
    EXPECT_TRUE(first.Call<bool>("equals", again));
}

TEST_F(JniProxies, ACppErrorInsideAProxyNeverUnwindsThroughJava) {
    class Throwing final : public JavaProxy {
    public:
        Throwing() : JavaProxy("android.view.View$OnTouchListener") {
            // A C++ exception must not pass through Java frames, so the host has to stop it at the
            // boundary.
            On("onTouch", [](const auto&) -> JavaValue { throw engine::InvalidOperationException("handler failed"); });
        }
    };
    // An answer that cannot cross (an object of another host) becomes a Java error in Java.
    class Foreign final : public JavaProxy {
    public:
        Foreign() : JavaProxy("android.view.View$OnTouchListener") {
            // This activity belongs to a simulated runtime, so it has no JVM object behind it that
            // could be returned to Java.
            On("onTouch", [this](const auto&) -> JavaValue { return ObjectRef(simulated.CurrentActivity()); });
        }
        engine::android::SimulatedAndroidRuntime simulated;
        using ObjectRef = engine::android::ObjectRef;
    };
    auto view = JavaObject::New("android.view.View", activity);
    view.Call("setOnTouchListener", std::make_shared<Throwing>());
    // Java sees the default false in place of the handler's error, and the call returns normally.
    EXPECT_FALSE(view.Call<bool>("touch"));
    auto foreign = std::make_shared<Foreign>();
    view.Call("setOnTouchListener", foreign);
    // The error makes a round trip: the host raises it in Java from the proxy, it leaves touch as
    // a Java exception, and the bridge brings it back to C++ as a JavaException.
    try {
        view.Call<bool>("touch");
        FAIL() << "the foreign answer crossed";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.RuntimeException");
        EXPECT_THAT(e.javaMessage(), HasSubstr("not an object of the JNI host"));
    }
    // The extra runtime belongs to this proxy alone and not to the fixture, so the test shuts it
    // down.
    foreign->simulated.Shutdown();
}

using JniOtherThread = JniHostTest;

TEST_F(JniOtherThread, TheStandInsAreOnlyOnTheApplicationsClassLoader) {
    auto system = JavaClass("java.lang.ClassLoader").CallStatic<JavaObject>("getSystemClassLoader");
    try {
        system.Call<JavaObject>("loadClass", std::string("android.os.Bundle"));
        FAIL() << "the system class loader found a stand-in; the thread tests below would prove nothing";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.ClassNotFoundException");
    }
}

TEST_F(JniOtherThread, ClassesAreFoundFromANativeThreadWhichIsDetachedWhenItEnds) {
    std::string name;
    std::string failure;
    bool aliveInside = false;
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the process, so the error is carried
        // out as text and checked after the join.
        try {
            auto bundle = JavaObject::New("android.os.Bundle");
            bundle.Call("putString", std::string("k"), std::string("v"));
            name = JavaThreadName();
            // Checked while the thread is still attached, so that the false after the join shows a
            // change and not a name Java never knew.
            aliveInside = JavaClass("com.vortane.jni.Recorder").CallStatic<bool>("threadAlive", name);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    worker.join();
    ASSERT_EQ(failure, "");
    EXPECT_THAT(name, ::testing::StartsWith("vortane-native-"));
    EXPECT_TRUE(aliveInside);
    // The thread has ended, so Java must no longer count it as alive; one left attached would
    // still be listed and could hold up the VM's shutdown.
    EXPECT_FALSE(JavaClass("com.vortane.jni.Recorder").CallStatic<bool>("threadAlive", name));

    auto puts = host->CallsTo("android.os.Bundle", "putString");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].threadName, name);
    EXPECT_EQ(puts[0].call.thread, worker.get_id());
}

TEST_F(JniOtherThread, ACallbackOnTheSdksOwnThreadReachesTheBridge) {
    class StartListener final : public JavaProxy {
    public:
        StartListener() : JavaProxy("com.applovin.sdk.AppLovinSdk$SdkInitializationListener") {
            OnVoid("onSdkInitialized", [this](const engine::android::JavaArgs& args) {
                thread = JavaThreadName();
                state = args.Object(0).Call<JavaObject>("getConsentDialogState").Call<std::string>("name");
                // Calls Java again from inside the callback, so the record can show that a nested
                // bridge call stays on the SDK's thread.
                JavaObject::New("android.os.Bundle").Call("putInt", std::string("from"), 1);
            });
        }
        std::string thread, state;
    };
    auto listener = std::make_shared<StartListener>();
    JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic<JavaObject>("getInstance", activity).Call("initializeSdk", listener);
    // Start-up is reported from another thread, so the listener's fields may be read only after
    // this wait.
    JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic("waitForSdkThread");
    EXPECT_EQ(listener->thread, "SDK");
    EXPECT_EQ(listener->state, "DOES_NOT_APPLY");
    auto fired = host->CallsTo("onSdkInitialized");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].threadName, "SDK");
    // Kind::Proxy marks a call that went from Java into C++, as opposed to one made through the
    // bridge.
    EXPECT_EQ(fired[0].call.kind, engine::android::JavaCall::Kind::Proxy);
    EXPECT_EQ(host->CallsTo("android.os.Bundle", "putInt").at(0).threadName, "SDK");
}

TEST_F(JniOtherThread, RunnablesOnTheUiThread) {
    class Job final : public JavaProxy {
    public:
        Job() : JavaProxy("java.lang.Runnable") {
            OnVoid("run", [this](const auto&) { thread = JavaThreadName(); });
        }
        std::string thread;
    };
    auto job = std::make_shared<Job>();
    activity.Call("runOnUiThread", job);
    // The job runs on the UI thread, so its result is read only once that thread has caught up.
    activity.Call("waitForUiThread");
    EXPECT_EQ(job->thread, "Android UI");
}

using JniCalls = JniHostTest;

TEST_F(JniCalls, OverloadsAreResolvedByTheDeclaredParameterTypes) {
    auto layout = JavaObject::New("android.widget.FrameLayout", activity);  // Activity where Context is declared
    auto text = JavaObject::New("android.widget.TextView", activity);
    layout.Call("addView", text);                                             // TextView where View is declared
    text.Call("setText", std::string("Score"));                               // String where CharSequence is declared
    JavaClass("com.google.firebase.analytics.FirebaseAnalytics").CallStatic<JavaObject>("getInstance", activity);

    // Pairs a method with the descriptor that must have been chosen for it.
    struct Case {
        const char* className;
        const char* method;
        const char* descriptor;
    };
    for (const Case& c : {Case{"android.widget.FrameLayout", "<init>", "(Landroid/content/Context;)V"},
                          Case{"android.widget.FrameLayout", "addView", "(Landroid/view/View;)V"},
                          Case{"android.widget.TextView", "setText", "(Ljava/lang/CharSequence;)V"},
                          Case{"com.google.firebase.analytics.FirebaseAnalytics", "getInstance",
                               "(Landroid/content/Context;)Lcom/google/firebase/analytics/FirebaseAnalytics;"}}) {
        auto calls = host->CallsTo(c.className, c.method);
        ASSERT_EQ(calls.size(), 1u) << c.className << "." << c.method;
        // The signature has to carry the declared types, not those of the arguments: an Activity
        // was passed to the FrameLayout constructor, yet the record must say
        // Landroid/content/Context;.
        EXPECT_EQ(calls[0].call.signature, c.descriptor) << c.className << "." << c.method;
    }
    // The matching descriptor is not enough by itself; these two reads show that the calls also
    // took effect in Java.
    EXPECT_EQ(layout.Call<int>("getChildCount"), 1);
    EXPECT_EQ(text.Call<std::string>("getText"), "Score");  // the character sequence is the string itself

    // An explicit descriptor must name a declared method exactly.
    EXPECT_NO_THROW(text.CallWithSignature("setVisibility", "(I)V", 8));
    // An int version exists, but a given descriptor is not widened or matched to a near overload:
    // (J)V has to fail although (I)V is declared.
    try {
        text.CallWithSignature("setVisibility", "(J)V", std::int64_t{8});
        FAIL() << "a wrong descriptor found a method";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError");
        EXPECT_THAT(e.javaMessage(), HasSubstr("android.widget.TextView.setVisibility(J)V"));
    }
}

TEST_F(JniCalls, NullStringsCrossAsNullBothWaysAndTextKeepsItsCharacters) {
    auto bundle = JavaObject::New("android.os.Bundle");
    // An empty optional crosses as a Java null, not as an empty string.
    bundle.Call("putString", std::string("none"), std::optional<std::string>());
    // getString gives null both for a stored null and for an absent key, so only containsKey shows
    // that the null was really stored.
    EXPECT_TRUE(bundle.Call<bool>("containsKey", std::string("none")));
    EXPECT_EQ(bundle.Call<std::optional<std::string>>("getString", std::string("none")), std::nullopt);
    EXPECT_EQ(bundle.Call<std::optional<std::string>>("getString", std::string("absent")), std::nullopt);
    EXPECT_TRUE(engine::android::IsNull(host->CallsTo("putString").at(0).call.args[1]));

    const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";  // two-, three- and four-byte characters
    bundle.Call("putString", std::string("text"), text);
    // JNI's own string functions use a modified UTF-8 that writes four-byte characters
    // differently, so a plain pass-through would not bring this text back unchanged.
    EXPECT_EQ(bundle.Call<std::string>("getString", std::string("text")), text);
    // The first word takes 4 units, the two spaces 2, the three-byte character 1 and the four-byte
    // one 2, which makes 9.
    EXPECT_EQ(JavaObject::New("java.lang.StringBuilder", text).Call<int>("length"), 9);  // the emoji is two UTF-16 units
}

TEST_F(JniCalls, AJavaExceptionArrivesAsTheBridgesJavaError) {
    try {
        // The null context makes the SDK class throw, and both the Java class name and the message
        // must survive the crossing.
        JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic<JavaObject>("getInstance", nullptr);
        FAIL() << "no Java error";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.IllegalArgumentException");
        EXPECT_EQ(e.javaMessage(), "No context specified");
    }
    // A failed call is recorded too, with the class of its error.
    EXPECT_EQ(host->CallsTo("getInstance").at(0).call.error, "java.lang.IllegalArgumentException");
    // The host goes on working after it.
    EXPECT_EQ(JavaClass("android.view.View").GetStatic<int>("GONE"), 8);
}

TEST_F(JniCalls, ManyCallsInOneLoopKeepLocalReferencesBounded) {
    // Each result holds a quarter of a megabyte; a leaked local reference per call would keep
    // 2.5 GB alive on a 128 MB heap.
    constexpr int kCalls = 10000;
    std::string failure;
    int capacity = 0;
    std::thread worker([&] {  // a native thread: its local references are only freed by the host's frames
        try {
            for (int i = 0; i < kCalls; ++i) {
                // The C++ handle ends with each pass, so only a local reference left behind by the
                // host could keep a buffer alive.
                auto buffer = JavaObject::New("java.lang.StringBuilder", 256 * 1024);
                capacity = buffer.Call<int>("capacity");
            }
        } catch (const std::exception& e) {
            // Running out of heap would arrive here as an exception and leave `failure` filled.
            failure = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(failure, "");
    // The last buffer still answers with its full size, so the loop ran on real objects to the
    // end.
    EXPECT_EQ(capacity, 256 * 1024);
}

using JniBadInput = JniHostTest;

TEST_F(JniBadInput, AMissingClassMethodOrFieldIsAJavaErrorNamingIt) {
    // Holds a call that must fail, the Java error expected from it and a piece of text its message
    // must contain.
    struct Case {
        std::function<void()> call;
        const char* javaClass;
        const char* named;
    };
    // Covers a missing class by constructor and by static call, a missing method with a derived
    // and with a given descriptor, and a missing static and instance field. For the derived one,
    // the int argument 1 makes the host look for nothing(I).
    const std::vector<Case> cases = {
        {[] { JavaObject::New("com.vortane.Missing", 1); }, "java.lang.NoClassDefFoundError", "com.vortane.Missing"},
        {[] { JavaClass("com.vortane.Missing").CallStaticWithSignature("run", "()V"); }, "java.lang.NoClassDefFoundError",
         "looking up run ()V"},
        {[] { JavaClass("android.os.Bundle").CallStatic("nothing", 1); }, "java.lang.NoSuchMethodError",
         "android.os.Bundle.nothing(I)"},
        {[this] { activity.CallWithSignature("runOnUiThread", "(Ljava/lang/Thread;)V", nullptr); }, "java.lang.NoSuchMethodError",
         "android.app.Activity.runOnUiThread(Ljava/lang/Thread;)V"},
        {[] { JavaClass("android.view.View").GetStatic<int>("HIDDEN"); }, "java.lang.NoSuchFieldError", "android.view.View.HIDDEN"},
        {[] { JavaObject::New("android.os.Bundle").Get<int>("size"); }, "java.lang.NoSuchFieldError", "android.os.Bundle.size"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // ADD_FAILURE notes the problem and carries on, where FAIL would leave the test and
            // skip the remaining cases.
            ADD_FAILURE() << "no Java error for " << c.named;
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << c.named;
            EXPECT_THAT(e.javaMessage(), HasSubstr(c.named));
        }
    }
    // A Java exception left pending would spoil the next JNI call, so an ordinary call after all
    // the failures shows that each was cleared.
    EXPECT_EQ(JavaObject::New("android.os.Bundle").Call<bool>("containsKey", std::string("k")), false);
}

TEST_F(JniBadInput, AJavaVmThatCannotStartSaysWhyAndNothingIsInstalledInstead) {
    engine::android::JniHostOptions missing;
    // The path does not exist, so loading the library fails, and the error must name that path to
    // be of use.
    missing.jvmLibrary = "/nonexistent/libjvm.so";
    try {
        engine::android::JniJavaHost::Install(missing);
        FAIL() << "a VM started from a missing library";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_THAT(e.what(), HasSubstr("The Java VM could not start"));
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent/libjvm.so"));
    }
    // Install normally replaces the bridge's host; when it fails, the one set up by the fixture
    // has to stay.
    EXPECT_EQ(engine::android::AndroidBridge::Host(), host);  // no simulated host took its place

    // A second VM in the process.
    try {
        // The fixture's VM is already running at this point, so even default options must be
        // refused.
        engine::android::JniJavaHost::Start({});
        FAIL() << "a second VM started";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_THAT(e.what(), HasSubstr("one already runs in this process"));
    }
}

using JniKitModules = JniHostTest;

TEST_F(JniKitModules, TheAnalyticsPluginsCallsResolveOnTheJvm) {
    Torvask::FirebaseAnalyticsPlugin_Android analytics;
    analytics.OnInitialize();
    // The four parameters hold a string, a 64-bit integer, a double and an int, so each needs a
    // different put method of the Bundle.
    analytics.LogEvent("level_start", {Torvask::AnalyticsParameter("level", "1"), Torvask::AnalyticsParameter("time", std::int64_t{42}),
                                       Torvask::AnalyticsParameter("score", 2.5), Torvask::AnalyticsParameter("lives", 3)});
    analytics.SetUserProperty("install_source", "Organic");
    analytics.SetPrivacyStatus(false);

    auto logged = host->CallsTo("com.google.firebase.analytics.FirebaseAnalytics", "logEvent");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].call.signature, "(Ljava/lang/String;Landroid/os/Bundle;)V");
    EXPECT_EQ(std::get<std::string>(logged[0].call.args[0]), "level_start");
    // The record keeps a reference to the Bundle itself, so it can be wrapped again and asked what
    // it holds.
    JavaObject bundle(std::get<engine::android::ObjectRef>(logged[0].call.args[1]));
    EXPECT_EQ(bundle.Call<std::vector<std::string>>("keys"), (std::vector<std::string>{"level", "time", "score", "lives"}));
    EXPECT_EQ(bundle.Call<std::int64_t>("get", std::string("time")), 42);  // put as a long
    // One call of each kind shows that the values kept their types and were not all turned into
    // strings.
    for (const char* put : {"putString", "putLong", "putDouble", "putInt"})
        EXPECT_EQ(host->CallsTo("android.os.Bundle", put).size(), 1u) << put;
    auto property = host->CallsTo("setUserProperty").at(0).call;
    EXPECT_EQ(std::get<std::string>(property.args[0]), "install_source");
    // Reads the state back from Java, where the refused privacy status must have switched
    // collection off.
    EXPECT_FALSE(JavaClass("com.google.firebase.analytics.FirebaseAnalytics")
                     .CallStatic<JavaObject>("getInstance", activity)
                     .Call<bool>("collectionEnabledForTests"));
}

TEST_F(JniKitModules, AnAttributionChangeOnTheSdkThreadBecomesTheInstallSource) {
    Torvask::FirebaseAnalyticsPlugin_Android analytics;
    analytics.OnInitialize();
    Torvask::AdjustPlugin_Android attribution;
    attribution.SetPrivacyStatus(true);
    std::string thread;
    // This callback runs on the SDK thread and writes to locals, so the test must wait for that
    // thread before reading them or returning.
    attribution.SetOnConversion([&](const std::string& network) {
        thread = JavaThreadName();
        analytics.SetInstallSource(network);
    });
    // A change without a network is not reported.
    JavaClass("com.torvask.adjust.AdjustActivity").CallStatic("setNetworkForTests", std::optional<std::string>());
    // Replaces the first callback with one that fails the test, so a null network must stop inside
    // the plugin.
    attribution.SetOnConversion([&](const std::string&) { ADD_FAILURE() << "a change without a network was reported"; });
    // Java's static state outlives the test in the shared VM, so a network is put back after the
    // null.
    JavaClass("com.torvask.adjust.AdjustActivity").CallStatic("setNetworkForTests", std::string("Organic"));
    JavaClass("com.torvask.adjust.AdjustActivity").CallStatic("waitForSdkThread");

    EXPECT_EQ(thread, "SDK");
    auto registered = host->CallsTo("com.torvask.adjust.AdjustActivity", "registerOnAttributionChangedListener");
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0].call.signature, "(Lcom/torvask/adjust/AdjustAttributionChangedListener;)V");
    auto changes = host->CallsTo("onAttributionChanged");
    // Both changes reached the proxy, the second with a null argument, while only the first went
    // on to become a user property.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].threadName, "SDK");
    EXPECT_TRUE(engine::android::IsNull(changes[1].call.args[0]));
    auto property = host->CallsTo("setUserProperty");
    ASSERT_EQ(property.size(), 1u);
    EXPECT_EQ(std::get<std::string>(property[0].call.args[0]), "install_source");
    EXPECT_EQ(std::get<std::string>(property[0].call.args[1]), "Organic");
    // The property was set straight from the attribution callback, with no hop to the game thread
    // in between.
    EXPECT_EQ(property[0].threadName, "SDK");
    EXPECT_EQ(host->CallsTo("com.adjust.sdk.Adjust", "setEnabled").at(0).call.signature, "(Z)V");
}

} // namespace
} // namespace android_jni_tests
