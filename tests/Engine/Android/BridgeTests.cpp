/*
 * Drives the bridge from C++ into Java against a simulated Android runtime. JavaClass and
 * JavaObject turn C++ types into Java signatures and pass each call to the installed host, which
 * answers it or throws and keeps a record. The fixture tests act through those wrappers, then read
 * the record back with CallsTo, so the order of calls within a test decides which index a check
 * uses. The last tests work on the process-wide host and on a class set with a thread of its own;
 * whatever they install there has to be taken out again before they end.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Android/JavaObject.h"
#include "Engine/Android/JavaProxy.h"
#include "Engine/Android/SimulatedAndroidScope.h"
#include "Engine/Android/SerialThread.h"
#include "Engine/Android/SimulatedClass.h"
#include "Engine/Android/SimulatedClassSet.h"
#include "Engine/Errors/Exceptions.h"

using namespace engine::android;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Googletest builds the fixture anew for each test, so settings, answers and injected failures set
// through `android` end with the test that set them, and an index such as CallsTo(...)[0] counts
// from that test's own first call.
class BridgeTest : public ::testing::Test {
protected:
    SimulatedAndroidScope android;
};

TEST_F(BridgeTest, ObjectsAreMadeByFullClassNameAndEveryCallIsRecorded) {
    JavaObject activity = AndroidBridge::CurrentActivity();
    ASSERT_TRUE(activity);
    JavaObject metrics = JavaObject::New("android.util.DisplayMetrics");
    // `metrics` is an out-parameter: the Java method fills the object it is handed, so density and
    // width are read from that same object afterwards. Call without a type argument stands for a
    // void method, which is where the V in the checked signature comes from.
    activity.Call<JavaObject>("getWindowManager").Call<JavaObject>("getDefaultDisplay").Call("getRealMetrics", metrics);

    EXPECT_EQ(metrics.className(), "android.util.DisplayMetrics");
    EXPECT_FLOAT_EQ(metrics.Get<float>("density"), 2.625f);
    EXPECT_EQ(metrics.Get<int>("widthPixels"), 1080);

    auto calls = android->CallsTo("getRealMetrics");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "android.view.Display");
    // Java's descriptor form: parameter types inside the parentheses, the return type after them,
    // and a class written with slashes between L and a semicolon.
    EXPECT_EQ(calls[0].signature, "(Landroid/util/DisplayMetrics;)V");
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    ASSERT_EQ(calls[0].args.size(), 1u);
    // Comparing references shows that the record holds the very object passed in and not merely an
    // equal one.
    EXPECT_EQ(std::get<ObjectRef>(calls[0].args[0]), metrics.ref());
    // Field reads go into the same record as method calls. They differ in `kind`, and their
    // signature is the bare type of the field, F for float, with no parentheses.
    auto fieldReads = android->CallsTo("android.util.DisplayMetrics", "density");
    ASSERT_EQ(fieldReads.size(), 1u);
    EXPECT_EQ(fieldReads[0].kind, JavaCall::Kind::Field);
    EXPECT_EQ(fieldReads[0].signature, "F");
}

TEST_F(BridgeTest, StaticCallsAndStaticFieldsReachTheirClass) {
    EXPECT_EQ(JavaClass("android.view.View").GetStatic<int>("GONE"), 8);
    // A nested class is named with a dollar sign, as the Java runtime names it, not with the dot
    // used in Java source.
    EXPECT_EQ(JavaClass("android.view.ViewGroup$LayoutParams").GetStatic<int>("MATCH_PARENT"), -1);
    EXPECT_EQ(JavaClass("android.content.Context").GetStatic<std::string>("VIBRATOR_SERVICE"), "vibrator");
    JavaObject locale = JavaClass("java.util.Locale").CallStatic<JavaObject>("getDefault");
    EXPECT_EQ(locale.Call<std::string>("getLanguage"), "en");
    // Inherited fields and constants are found through the class's ancestors.
    EXPECT_EQ(JavaClass("android.widget.FrameLayout$LayoutParams").GetStatic<int>("WRAP_CONTENT"), -2);
}

TEST_F(BridgeTest, OverloadsArePickedByArgumentTypesOrByAnExplicitSignature) {
    JavaObject vibrator = AndroidBridge::CurrentActivity().Call<JavaObject>("getSystemService", std::string("vibrator"));
    // The C++ type alone selects the overload: std::int64_t is Java's long, J. A plain 5 would ask
    // for (I)V, which the error table below expects to fail.
    vibrator.Call("vibrate", std::int64_t{5});
    // A vector of std::int64_t becomes long[], written [J, and the plain -1 becomes int, so this
    // call resolves to ([JI)V.
    vibrator.Call("vibrate", std::vector<std::int64_t>{0, 5, 100, 5}, -1);
    JavaObject effect = JavaClass("android.os.VibrationEffect")
                            .CallStaticWithSignature<JavaObject>("createWaveform", "([JI)Landroid/os/VibrationEffect;",
                                                                 std::vector<std::int64_t>{0, 5}, -1);
    // The signature spells out the parameter class, so the overload does not have to be worked out
    // from a JavaObject, whose C++ type is the same for every Java class.
    vibrator.CallWithSignature("vibrate", "(Landroid/os/VibrationEffect;)V", effect);

    std::vector<std::string> signatures;
    for (const auto& call : android->CallsTo("vibrate")) signatures.push_back(call.signature);
    EXPECT_THAT(signatures, ElementsAre("(J)V", "([JI)V", "(Landroid/os/VibrationEffect;)V"));
    // Index 1 is the array call, since only calls named "vibrate" are counted. The L after each
    // number marks the elements as longs.
    EXPECT_EQ(ToDisplayString(android->CallsTo("vibrate")[1].args[0]), "[0L, 5L, 100L, 5L]");
}

// One row of the error table. The call is stored as a function so that it runs, and throws, inside
// the loop's try block and not while the table is being built; `name` labels the row in failure
// messages.
struct JavaErrorCase {
    const char* name;
    std::function<void()> call;
    const char* javaClass;
};

TEST_F(BridgeTest, JavaErrorsArriveAsJavaExceptionsAndAreRecorded) {
    // The rows fail at different stages: finding the class, matching a constructor or method to
    // its argument types, finding a field, and last the thread check, which fails because the test
    // body does not run on the UI thread that views belong to.
    const JavaErrorCase cases[] = {
        {"unknown class", [] { JavaObject::New("com.example.Missing"); }, "java.lang.ClassNotFoundException"},
        {"wrong argument type", [] { JavaObject::New("android.widget.FrameLayout", 3); }, "java.lang.NoSuchMethodError"},
        {"int where a long is declared",
         [] { AndroidBridge::CurrentActivity().Call<JavaObject>("getSystemService", std::string("vibrator")).Call("vibrate", 5); },
         "java.lang.NoSuchMethodError"},
        {"signature that does not exist",
         [] { JavaClass("android.os.VibrationEffect").CallStaticWithSignature<JavaObject>("createWaveform", "([J)V", std::vector<std::int64_t>{1}); },
         "java.lang.NoSuchMethodError"},
        {"unknown field", [] { JavaClass("android.view.View").GetStatic<int>("HIDDEN"); }, "java.lang.NoSuchFieldError"},
        {"wrong thread for a view", [] { JavaObject::New("android.widget.FrameLayout", AndroidBridge::CurrentActivity()).Call("setVisibility", 8); },
         "android.view.ViewRootImpl$CalledFromWrongThreadException"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the
            // test at the first row that did not throw.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << c.name;
        }
    }
    // A call that matches no overload is recorded all the same, with the error's class name. Only
    // the int-for-long row calls "vibrate", so back() is that call.
    EXPECT_EQ(android->CallsTo("vibrate").back().error, "java.lang.NoSuchMethodError");
}

TEST_F(BridgeTest, InjectedFailuresThrowAsOftenAsAskedThenCallsRunAgain) {
    // The last argument is how many calls are to fail. With 1, the first putString throws and the
    // second runs normally.
    android->FailCall("android.os.Bundle", "putString", "java.lang.IllegalStateException", "bundle locked", 1);
    JavaObject bundle = JavaObject::New("android.os.Bundle");
    try {
        bundle.Call("putString", std::string("a"), std::string("1"));
        FAIL() << "no error";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.javaMessage(), "bundle locked");
    }
    bundle.Call("putString", std::string("a"), std::string("2"));
    auto entries = android->BundleEntries(bundle);
    ASSERT_EQ(entries.size(), 1u);
    // Both calls use the key "a", and the value tells them apart: "2" can only come from the
    // second call.
    EXPECT_EQ(std::get<std::string>(entries[0].second), "2");
    // The failed call stays first in the record with its error, so the record shows attempts and
    // not just successes.
    EXPECT_EQ(android->CallsTo("putString")[0].error, "java.lang.IllegalStateException");
}

TEST_F(BridgeTest, AnswersSetByATestReplaceTheSimulatedResult) {
    // The answer is keyed by class and method name. It replaces the result only: the call is still
    // recorded, as the count below checks.
    android->SetAnswer("android.os.Vibrator", "hasVibrator", false);
    JavaObject vibrator = AndroidBridge::CurrentActivity().Call<JavaObject>("getSystemService", std::string("vibrator"));
    EXPECT_FALSE(vibrator.Call<bool>("hasVibrator"));
    EXPECT_EQ(android->CallsTo("hasVibrator").size(), 1u);
}

TEST_F(BridgeTest, NullStringsCrossAsNullAndReadAsEmptyOrAbsent) {
    android->UpdateSettings([](SimulatedAndroidSettings& s) { s.versionName = std::nullopt; });
    JavaObject activity = AndroidBridge::CurrentActivity();
    JavaObject info = activity.Call<JavaObject>("getPackageManager")
                          .Call<JavaObject>("getPackageInfo", activity.Call<std::string>("getPackageName"), 0);
    // The same null field is read in two ways. A std::string has no null, so it comes back empty;
    // an optional keeps null apart from an empty string.
    EXPECT_EQ(info.Get<std::string>("versionName"), "");
    EXPECT_EQ(info.Get<std::optional<std::string>>("versionName"), std::nullopt);

    // An empty optional<std::string> still carries the type String for finding the method, while
    // its value crosses as null. The null result arrives as a JavaObject that tests false.
    EXPECT_FALSE(activity.Call<JavaObject>("getSystemService", std::optional<std::string>()));
    EXPECT_TRUE(IsNull(android->CallsTo("getSystemService")[0].args[0]));
}

TEST_F(BridgeTest, ResultsOfTheWrongTypeAreClassCastErrors) {
    // GONE is an int field, and neither bool nor string is converted from it, not even for a
    // number that would be true in C++.
    EXPECT_THROW(JavaClass("android.view.View").GetStatic<bool>("GONE"), JavaException);
    EXPECT_THROW(JavaClass("android.view.View").GetStatic<std::string>("GONE"), JavaException);
    // An empty JavaObject has no Java object to call, so the error is the engine's own exception
    // and not a JavaException.
    EXPECT_THROW(JavaObject().Call("toString"), engine::InvalidOperationException);
}

TEST_F(BridgeTest, ArraysOfStringsReadBackInTheirOrder) {
    JavaObject json = JavaObject::New("org.json.JSONObject");
    // ref() is typed for any host. Under the simulation the object behind it is a SimulatedObject,
    // which PutEntry needs.
    auto sim = std::dynamic_pointer_cast<SimulatedObject>(json.ref());
    // "b" goes in before "a" so that insertion order and alphabetical order differ; a sorted
    // result would fail the check.
    android->PutEntry(*sim, "b", std::string("1"));
    android->PutEntry(*sim, "a", std::string("2"));
    EXPECT_THAT(json.Call<JavaObject>("keySet").Call<std::vector<std::string>>("toArray"), ElementsAre("b", "a"));
}

TEST_F(BridgeTest, ClassesNewerThanTheDeviceAreMissing) {
    // API level 25 is one below the level VibrationEffect needs. The class is known to the
    // simulation but hidden from this device, so the error is NoClassDefFoundError, unlike the
    // ClassNotFoundException for a name that is not known at all.
    android->UpdateSettings([](SimulatedAndroidSettings& s) { s.sdkInt = 25; });
    EXPECT_EQ(JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 25);
    try {
        JavaClass("android.os.VibrationEffect").CallStatic<JavaObject>("createOneShot", std::int64_t{1}, -1);
        FAIL() << "no error";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.NoClassDefFoundError");
        EXPECT_THAT(e.what(), HasSubstr("API level 26"));
    }
}

} // namespace

namespace {

TEST(AndroidBridgeThreads, WithoutAHostTheDefaultIsMadeOnceByTheFactoryOrAsTheFrameworkAlone) {
    // SetHost returns the host it replaces. It is kept so that the last line can put it back for
    // the tests that follow.
    auto previous = AndroidBridge::SetHost(nullptr);
    auto host = std::dynamic_pointer_cast<SimulatedAndroidRuntime>(AndroidBridge::Host());
    ASSERT_TRUE(host);
    EXPECT_EQ(AndroidBridge::Host(), host) << "installed once, then kept";
    EXPECT_TRUE(host->FindClass("android.app.Activity"));
    EXPECT_FALSE(host->FindClass("com.applovin.sdk.AppLovinSdk")) << "the engine knows no vendor class";

    int made = 0;
    // The factory is asked only when a host is needed and none is installed. Setting it leaves the
    // present default alone; after SetHost(nullptr) the next Host() runs it once, taking `made`
    // from 0 to 1, and the Host() after that returns the same pointer.
    AndroidBridge::SetDefaultHostFactory([&made] {
        ++made;
        SimulatedAndroidSettings settings;
        settings.language = "de";
        return std::make_shared<SimulatedAndroidRuntime>(settings);
    });
    EXPECT_EQ(AndroidBridge::Host(), host) << "a default already made is kept";
    AndroidBridge::SetHost(nullptr);
    auto made1 = AndroidBridge::Host();
    EXPECT_EQ(AndroidBridge::Host(), made1);
    EXPECT_EQ(made, 1);
    // The language "de" comes from the factory's settings, so this shows that the wrappers really
    // go through the host it made.
    EXPECT_EQ(JavaClass("java.util.Locale").CallStatic<JavaObject>("getDefault").Call<std::string>("getLanguage"), "de");
    std::dynamic_pointer_cast<SimulatedAndroidRuntime>(made1)->Shutdown();
    // The factory captures `made` by reference, so it has to be removed before this test returns;
    // a default made later would otherwise write to a local that is gone.
    AndroidBridge::SetDefaultHostFactory({});
    AndroidBridge::SetHost(std::move(previous));
}

/// A class set from outside the engine: one class of its own and a thread the runtime waits for and stops.
class WorkerSet final : public SimulatedClassSet {
public:
    // The method's handler only posts to `thread` and returns, so "work" comes back to its caller
    // before the work is done. The handlers capture `this`, so the set must live as long as the
    // runtime may call them.
    void AddClasses(SimulatedAndroidRuntime& host) override {
        auto cls = SimulatedClass::New("com.example.Worker");
        cls->Constructor("()V").Method("work", "()V", [this](SimulatedCall&) -> JavaValue {
            thread.Post([this] {
                // The sleep makes the work outlast the calls, so a WaitForIdle that left this
                // thread out would be likely to find `done` still below 2.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++done;
            });
            return kVoid;
        });
        host.AddClass(std::move(cls));
    }
    void WaitIdle() override { thread.WaitIdle(); }
    bool busy() const override { return thread.busy(); }
    void Shutdown() override {
        thread.Stop();
        ++shutdowns;
    }
    SerialThread thread{"worker"};
    // Written on the worker thread and read by the test thread, hence atomic.
    std::atomic<int> done{0};
    int shutdowns = 0;
};

TEST(AndroidBridgeThreads, ClassSetsFromOutsideAddClassesAndTheirThreadsJoinWaitingAndShutdown) {
    auto set = std::make_shared<WorkerSet>();
    {
        // The scope has its own block so that its end, which shuts the runtime down, comes before
        // the last check. `set` is held outside and can still be read then.
        SimulatedAndroidScope android({}, {set, nullptr});
        EXPECT_EQ(android->ClassSet<WorkerSet>(), set);
        JavaObject worker = JavaObject::New("com.example.Worker");
        worker.Call("work");
        worker.Call("work");
        android->WaitForIdle();
        EXPECT_EQ(set->done, 2) << "WaitForIdle waits for the set's thread too";
        EXPECT_EQ(android->CallsTo("com.example.Worker", "work").size(), 2u);
    }
    EXPECT_GE(set->shutdowns, 1) << "the scope's end stops the set's thread";
}

} // namespace
