#include <gtest/gtest.h>

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "JniHostFixture.h"
#include "KitRoad.h"
#include "ModuleRoads.h"
#include "Support/RuntimeFixture.h"

using engine::android::JavaClass;
using engine::android::JavaObject;

namespace android_jni_tests {
namespace {

using android_modules_tests::ModuleRoads;
using android_modules_tests::RoadCall;

/// The JVM with the stand-in classes as the modules' roads read it: the stand-ins' test hooks set
/// what the simulated runtime's settings set. Each device starts from the stand-ins' defaults and
/// puts the JVM's default locale back when it goes.
class JniModuleDevice final : public android_modules_tests::ModuleDevice {
public:
    // Calls Java straight away, so the bridge needs its host before a device is built. The locale
    // is read here, before UsePackage can change it.
    explicit JniModuleDevice(std::shared_ptr<engine::android::JniJavaHost> host)
        : _host(std::move(host)), _locale(JavaClass("java.util.Locale").CallStatic<JavaObject>("getDefault")) {
        // DOES_NOT_APPLY is the state in which the kit grants consent without a dialog.
        JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic("setConsentDialogStateForTests", std::string("DOES_NOT_APPLY"));
        JavaClass("com.applovin.sdk.AppLovinVariableService").CallStatic("clearVariablesForTests");
        JavaClass("com.applovin.mediation.ads.MaxRewardedAd").CallStatic("resetForTests");
        JavaClass("android.content.pm.PackageManager").CallStatic("setVersionForTests", std::optional<std::string>("1.0"), 1);
        JavaClass("android.app.AlertDialog").CallStatic("clearShownForTests");
        // A virtual call in a constructor runs this class's own version, which is the intended
        // one; the class is final, so no further override is passed over.
        UseApiLevel(33);
    }
    ~JniModuleDevice() override { JavaClass("java.util.Locale").CallStatic("setDefault", _locale); }

    std::vector<RoadCall> Calls() override {
        std::vector<RoadCall> out;
        for (const auto& c : _host->Calls()) {
            // Any thread name other than these two counts as "game".
            const char* thread = c.threadName == "Android UI" ? "ui" : c.threadName == "SDK" ? "sdk" : "game";
            out.push_back({c.call.className, c.call.method, c.call.signature, c.call.args, thread});
        }
        return out;
    }
    void UseRemoteVariables(const std::vector<std::pair<std::string, std::string>>& variables) override {
        JavaClass service("com.applovin.sdk.AppLovinVariableService");
        // The given list replaces the whole set. After {a: 1} and then {b: 2}, only b is left.
        service.CallStatic("clearVariablesForTests");
        for (const auto& [key, value] : variables) service.CallStatic("putVariableForTests", key, value);
    }
    void UsePackage(const std::optional<std::string>& versionName, int versionCode, const std::string& language) override {
        JavaClass("android.content.pm.PackageManager").CallStatic("setVersionForTests", versionName, versionCode);
        // The default locale belongs to the whole JVM, so the change reaches everything that reads
        // it until the destructor puts the old one back.
        JavaClass("java.util.Locale").CallStatic("setDefault", JavaObject::New("java.util.Locale", language));
    }
    void UseApiLevel(int level) override { JavaClass("android.os.Build$VERSION").CallStatic("setSdkIntForTests", level); }
    void WaitForIdle() override {
        // Work moves between the UI thread and the SDK's thread; a few rounds let it come to rest.
        auto activity = engine::android::AndroidBridge::CurrentActivity();
        // Each round waits for the UI thread and then the SDK thread, so an answer the SDK posts
        // to the UI thread is waited for in the next round.
        for (int round = 0; round < 4; ++round) {
            activity.Call("waitForUiThread");
            JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic("waitForSdkThread");
        }
    }

    int DialogsShown() override { return JavaClass("android.app.AlertDialog").CallStatic<int>("shownCountForTests"); }
    std::optional<std::string> DialogText(const std::string& part) override {
        // An empty optional is a possible answer, which keeps a missing text apart from an empty
        // one.
        return LastDialog().Call<std::optional<std::string>>("textForTests", part);
    }
    bool DialogButtonHasListener(int which) override { return LastDialog().Call<bool>("hasListenerForTests", which); }
    void PressDialogButton(int which) override { LastDialog().Call("pressButtonForTests", which); }

private:
    // Looked up again for each question, so once a second dialog is shown, texts, listeners and
    // button presses all refer to that one. A scenario needs a shown dialog before it asks.
    static JavaObject LastDialog() { return JavaClass("android.app.AlertDialog").CallStatic<JavaObject>("lastShownForTests"); }

    std::shared_ptr<engine::android::JniJavaHost> _host;
    JavaObject _locale;
};

/// One module's calls on the JVM: the same bodies the simulated device runs.
class JniModuleRoads : public testing_support::RuntimeTest {
protected:
    // Prepare() runs inside the device's initialiser because the device's constructor already
    // needs the bridge. Clearing the calls in the body comes last, so whatever was recorded while
    // the device and the roads were set up does not appear in Calls().
    JniModuleRoads() : host(JniHostTest::Host()), device((Prepare(), host)), roads(device, [this] { Frame(); }) { host->ClearCalls(); }
    ~JniModuleRoads() override {
        // Unlike JniKitRoad, the host stays attached here: the device member is destroyed after
        // this body, and its destructor still calls Java to restore the locale.
        device.WaitForIdle();
        android_modules_tests::ResetKit();
    }
    void Prepare() {
        engine::android::AndroidBridge::SetHost(host);
        android_modules_tests::ResetKit();
    }

    std::shared_ptr<engine::android::JniJavaHost> host;
    JniModuleDevice device;
    ModuleRoads roads;
};

TEST_F(JniModuleRoads, ARewardedShowAnswersWithItsReward) { roads.ARewardedShowAnswersWithItsReward(); }

TEST_F(JniModuleRoads, AReportListsItsKeysOnTheGameThreadAndSetsTheMarker) { roads.AReportListsItsKeysOnTheGameThreadAndSetsTheMarker(); }

TEST_F(JniModuleRoads, PackageFactsFolderAndLanguage) { roads.PackageFactsFolderAndLanguage(); }

TEST_F(JniModuleRoads, HapticFeedbackPlaysTheTypesVibration) { roads.HapticFeedbackPlaysTheTypesVibration(); }

TEST_F(JniModuleRoads, TheReviewPromptIsBuiltOnTheUiThreadAndAnswersOnTheGameThread) {
    roads.TheReviewPromptIsBuiltOnTheUiThreadAndAnswersOnTheGameThread();
}

TEST_F(JniModuleRoads, AnAlertHasOneButtonWithoutAListener) { roads.AnAlertHasOneButtonWithoutAListener(); }

} // namespace
} // namespace android_jni_tests
