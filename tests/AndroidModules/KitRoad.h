#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Android/JavaObject.h"

namespace android_modules_tests {

/// One call that crossed the bridge, as the road reads it: its thread by role ("ui" for the
/// Android UI thread, "sdk" for the SDKs' own thread, "game" for any other).
struct RoadCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<engine::android::JavaValue> args;
    std::string thread;
};

/// The device the kit's whole road runs on: the simulated runtime, or a real Java VM with the
/// stand-in classes. The vendors answer on their own in their test mode.
class RoadDevice {
public:
    virtual ~RoadDevice() = default;
    /// The ad SDK's consent dialog state at start-up and what the user answers in the dialog.
    virtual void UseConsentDialog(const std::string& state, bool answer) = 0;
    /// Every recorded call, in order.
    virtual std::vector<RoadCall> Calls() = 0;
    /// The entries of a bundle, in the order their keys were first put.
    virtual std::vector<std::pair<std::string, engine::android::JavaValue>> BundleEntries(const engine::android::JavaObject& bundle) = 0;
    /// The first banner view the ad SDK made.
    virtual engine::android::JavaObject BannerView() = 0;
    /// A view's parent, a layout's first child.
    virtual engine::android::JavaObject Parent(const engine::android::JavaObject& view) = 0;
    virtual engine::android::JavaObject FirstChild(const engine::android::JavaObject& layout) = 0;
    /// A view's visibility, background colour and the gravity of its layout parameters.
    virtual int Visibility(const engine::android::JavaObject& view) = 0;
    virtual int BackgroundColor(const engine::android::JavaObject& view) = 0;
    virtual int Gravity(const engine::android::JavaObject& view) = 0;
    /// Whether a touch on `view` reaches the game below it.
    virtual bool TouchReachesGame(const engine::android::JavaObject& view) = 0;
    /// Blocks until the UI thread and the SDKs' threads have nothing left to run.
    virtual void WaitForIdle() = 0;

    /// The recorded calls of `method` (of `className` when given), in order.
    std::vector<RoadCall> CallsTo(const std::string& method);
    std::vector<RoadCall> CallsTo(const std::string& className, const std::string& method);
};

/// Resets every process-wide state of the kit and its Android modules.
void ResetKit();

/// The kit's start-up over a device in the vendors' test mode, as the project installer starts
/// the managers, and the checks of the whole road. `frame` steps the engine one frame.
class KitRoad {
public:
    KitRoad(RoadDevice& device, std::function<void()> frame);

    /// Consent through the dialog (the user in the EEA), then a bottom banner over a white back
    /// view, "level_start"/"level_end", the attribution as install source and an interstitial.
    void ConsentFromTheDialogThenBannerAnalyticsAttributionAndAnInterstitial();
    /// A refusal in the dialog switches every SDK off and is stored.
    void ARefusalSwitchesEverySdkOffAndIsStored();
    /// Outside the EEA consent is granted without a dialog.
    void OutsideTheEeaConsentIsGrantedWithoutADialog();

private:
    void StartUp();
    void Settle(int frames);
    std::size_t IndexOf(const std::string& method);
    std::vector<std::string> LoggedEvents();

    RoadDevice& _device;
    std::function<void()> _frame;
};

} // namespace android_modules_tests
