/*
 * Runs the kit's whole start-up on the simulated device, from consent to ads, analytics and
 * attribution. The scenarios themselves live in KitRoad, which sees the device only through the
 * RoadDevice interface; SimulatedRoadDevice answers it by reading call records and object fields
 * from the simulated runtime. The fixture passes KitRoad that device and a function that steps one
 * frame, so the same steps can run over another kind of device.
 */
#include <gtest/gtest.h>

#include "AndroidModulesFixture.h"
#include "KitRoad.h"

using engine::android::JavaCall;

namespace android_modules_tests {
namespace {

/// The simulated device as the kit's road reads it.
class SimulatedRoadDevice final : public RoadDevice {
public:
    SimulatedRoadDevice(engine::android::SimulatedAndroidRuntime& android, Torvask::SimulatedVendorSdks& sdks)
        : _android(android), _sdks(sdks) {}

    void UseConsentDialog(const std::string& state, bool answer) override {
        // Also turns on automatic callbacks, which the fixture starts with off, so the dialog
        // answers without the test firing a listener.
        _sdks.UpdateSettings([&](auto& s) {
            s.automaticCallbacks = true;
            s.consentDialogState = state;
            s.consentDialogAnswer = answer;
        });
    }
    std::vector<RoadCall> Calls() override {
        std::vector<RoadCall> out;
        for (const auto& c : _android.Calls()) {
            // A call from the UI thread becomes "ui" and one from the SDK thread "sdk"; every
            // other thread counts as "game".
            const char* thread = c.thread == _android.uiThreadId() ? "ui" : c.thread == _sdks.sdkThreadId() ? "sdk" : "game";
            out.push_back({c.className, c.method, c.signature, c.args, thread});
        }
        return out;
    }
    std::vector<std::pair<std::string, JavaValue>> BundleEntries(const JavaObject& bundle) override {
        return _android.BundleEntries(bundle);
    }
    // Needs a banner to exist already and takes the first one made.
    JavaObject BannerView() override { return _android.Objects("com.applovin.mediation.ads.MaxAdView").at(0); }
    JavaObject Parent(const JavaObject& view) override { return engine::android::detail::WrapObject(_android.Peek(view, "parent")); }
    JavaObject FirstChild(const JavaObject& layout) override {
        // The layout must have at least one child, since element 0 is read without a check.
        return engine::android::detail::WrapObject(std::get<engine::android::ArrayRef>(_android.Peek(layout, "children"))->elements[0]);
    }
    int Visibility(const JavaObject& view) override { return std::get<std::int32_t>(_android.Peek(view, "visibility")); }
    int BackgroundColor(const JavaObject& view) override { return std::get<std::int32_t>(_android.Peek(view, "backgroundColor")); }
    int Gravity(const JavaObject& view) override {
        // Gravity belongs to the view's layout parameters rather than the view, so it takes two
        // reads.
        JavaObject position = engine::android::detail::WrapObject(_android.Peek(view, "layoutParams"));
        return std::get<std::int32_t>(_android.Peek(position, "gravity"));
    }
    bool TouchReachesGame(const JavaObject& view) override { return _android.TouchReachesGame(view); }
    void WaitForIdle() override { _android.WaitForIdle(); }

private:
    engine::android::SimulatedAndroidRuntime& _android;
    Torvask::SimulatedVendorSdks& _sdks;
};

/// The game's start-up over the simulated device in the vendors' test mode (the same road runs
/// on a real Java VM in the JNI host's tests).
class KitOnAndroidThreads : public AndroidModulesTest {
protected:
    // The device must be declared before the road, which is built from it.
    KitOnAndroidThreads() : device(android.host(), *sdks), road(device, [this] { Frame(); }) {}
    SimulatedRoadDevice device;
    KitRoad road;
};

TEST_F(KitOnAndroidThreads, ConsentFromTheDialogThenBannerAnalyticsAttributionAndAnInterstitial) {
    road.ConsentFromTheDialogThenBannerAnalyticsAttributionAndAnInterstitial();
}

TEST_F(KitOnAndroidThreads, ARefusalSwitchesEverySdkOffAndIsStored) { road.ARefusalSwitchesEverySdkOffAndIsStored(); }

TEST_F(KitOnAndroidThreads, OutsideTheEeaConsentIsGrantedWithoutADialog) { road.OutsideTheEeaConsentIsGrantedWithoutADialog(); }

} // namespace
} // namespace android_modules_tests
