#include <gtest/gtest.h>

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "JniHostFixture.h"
#include "KitRoad.h"
#include "Support/RuntimeFixture.h"

using engine::android::JavaClass;
using engine::android::JavaObject;
using engine::android::JavaValue;

namespace android_jni_tests {
namespace {

using android_modules_tests::KitRoad;
using android_modules_tests::RoadCall;

/// The JVM with the stand-in classes as the kit's road reads it. Inspection goes through the
/// stand-ins' own getters.
class JniRoadDevice final : public android_modules_tests::RoadDevice {
public:
    explicit JniRoadDevice(std::shared_ptr<engine::android::JniJavaHost> host) : _host(std::move(host)) {}

    void UseConsentDialog(const std::string& state, bool answer) override {
        JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic("setConsentDialogStateForTests", state);
        JavaClass("com.applovin.sdk.AppLovinUserService").CallStatic("setAnswerForTests", answer);
    }
    std::vector<RoadCall> Calls() override {
        std::vector<RoadCall> out;
        for (const auto& c : _host->Calls()) {
            // Roles come from exact thread names, so a call from a thread named "main" is reported
            // as "game".
            const char* thread = c.threadName == "Android UI" ? "ui" : c.threadName == "SDK" ? "sdk" : "game";
            out.push_back({c.call.className, c.call.method, c.call.signature, c.call.args, thread});
        }
        return out;
    }
    std::vector<std::pair<std::string, JavaValue>> BundleEntries(const JavaObject& bundle) override {
        std::vector<std::pair<std::string, JavaValue>> entries;
        for (const auto& key : bundle.Call<std::vector<std::string>>("keys"))
            entries.emplace_back(key, bundle.Call<JavaValue>("get", key));
        return entries;
    }
    JavaObject BannerView() override {
        // The banner is found through the call record, not through the view tree: the first
        // recorded setListener call with a target names it. Clearing the calls after the banner is
        // made would hide it, and an empty object would come back.
        for (const auto& c : _host->CallsTo("com.applovin.mediation.ads.MaxAdView", "setListener"))
            if (c.target) return JavaObject(c.target);
        return {};
    }
    JavaObject Parent(const JavaObject& view) override { return view.Call<JavaObject>("getParent"); }
    JavaObject FirstChild(const JavaObject& layout) override { return layout.Call<JavaObject>("getChildAt", 0); }
    int Visibility(const JavaObject& view) override { return view.Call<int>("getVisibility"); }
    int BackgroundColor(const JavaObject& view) override { return view.Call<int>("backgroundColorForTests"); }
    int Gravity(const JavaObject& view) override { return view.Call<JavaObject>("getLayoutParams").Get<int>("gravity"); }
    // 0 is Android's View.VISIBLE. A view that is not visible lets the touch through without being
    // asked; a visible one blocks it only if its touch call returns true.
    bool TouchReachesGame(const JavaObject& view) override { return !(Visibility(view) == 0 && view.Call<bool>("touch")); }
    void WaitForIdle() override {
        // Work moves between the UI thread and the SDKs' threads; a few rounds let it come to rest.
        auto activity = engine::android::AndroidBridge::CurrentActivity();
        // Work that an SDK thread posts back to the UI thread is met by the first wait of the next
        // round.
        for (int round = 0; round < 4; ++round) {
            activity.Call("waitForUiThread");
            JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic("waitForSdkThread");
            JavaClass("com.torvask.adjust.AdjustActivity").CallStatic("waitForSdkThread");
        }
    }

private:
    std::shared_ptr<engine::android::JniJavaHost> _host;
};

/// The kit's whole road on the JVM: the same body the simulated device runs.
class JniKitRoad : public testing_support::RuntimeTest {
protected:
    // Members initialise in the order they are declared, and the comma expression runs Prepare()
    // before KitRoad's constructor. That constructor installs the test config and registers the
    // consent module, so a reset after it would wipe both.
    JniKitRoad() : host(JniHostTest::Host()), device(host), road((Prepare(), device), [this] { Frame(); }) {}
    ~JniKitRoad() override {
        // The threads come to rest first, so no late callback lands in state that was just reset.
        // The host is detached last because the wait still calls Java.
        device.WaitForIdle();
        android_modules_tests::ResetKit();
        engine::android::AndroidBridge::SetHost(nullptr);
    }
    void Prepare() {
        engine::android::AndroidBridge::SetHost(host);
        android_modules_tests::ResetKit();
        // Cleared after the reset, so the scenarios, which often look at the first call of a
        // method, start from an empty record.
        host->ClearCalls();
    }

    std::shared_ptr<engine::android::JniJavaHost> host;
    JniRoadDevice device;
    KitRoad road;
};

TEST_F(JniKitRoad, ConsentFromTheDialogThenBannerAnalyticsAttributionAndAnInterstitial) {
    road.ConsentFromTheDialogThenBannerAnalyticsAttributionAndAnInterstitial();
}

TEST_F(JniKitRoad, ARefusalSwitchesEverySdkOffAndIsStored) { road.ARefusalSwitchesEverySdkOffAndIsStored(); }

TEST_F(JniKitRoad, OutsideTheEeaConsentIsGrantedWithoutADialog) { road.OutsideTheEeaConsentIsGrantedWithoutADialog(); }

} // namespace
} // namespace android_jni_tests
