#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KitRoad.h"

namespace android_modules_tests {

/// The device one module's road runs on: the simulated runtime, or a real Java VM with the
/// stand-in classes. The ad SDK answers on its own in its test mode (start-up, loads, shows with
/// their reward, variable loads).
class ModuleDevice {
public:
    virtual ~ModuleDevice() = default;
    /// Every recorded call, in order, with its thread by role.
    virtual std::vector<RoadCall> Calls() = 0;
    /// The remote variables a variable load reports, in this order.
    virtual void UseRemoteVariables(const std::vector<std::pair<std::string, std::string>>& variables) = 0;
    /// The app's version (nullopt: none), the device's language and API level.
    virtual void UsePackage(const std::optional<std::string>& versionName, int versionCode, const std::string& language) = 0;
    virtual void UseApiLevel(int level) = 0;
    /// Blocks until the UI thread and the SDKs' threads have nothing left to run.
    virtual void WaitForIdle() = 0;
    /// How many alert dialogs were shown; of the last one, its title, message or a button's text
    /// ("title", "message", "positive", "negative"; nullopt: none), whether the button `which`
    /// has a listener, and the user pressing it.
    virtual int DialogsShown() = 0;
    virtual std::optional<std::string> DialogText(const std::string& part) = 0;
    virtual bool DialogButtonHasListener(int which) = 0;
    virtual void PressDialogButton(int which) = 0;

    /// The recorded calls of `method` (of `className` when given), in order.
    std::vector<RoadCall> CallsTo(const std::string& method);
    std::vector<RoadCall> CallsTo(const std::string& className, const std::string& method);
};

/// One module's calls over a device, the same body on both hosts. `frame` steps the engine one frame.
class ModuleRoads {
public:
    ModuleRoads(ModuleDevice& device, std::function<void()> frame);

    /// A rewarded unit loads by itself once the SDK has started; its show answers shown and
    /// rewarded on the game thread, after the SDK reported the reward on its own thread.
    void ARewardedShowAnswersWithItsReward();
    /// A variable load waits for the SDK's start-up; its report lists the keys on the game thread
    /// and sets the fetched marker.
    void AReportListsItsKeysOnTheGameThreadAndSetsTheMarker();
    /// Version, build number, language and folders come from the package and the context.
    void PackageFactsFolderAndLanguage();
    /// Each feedback type plays its one-shot or waveform effect; older devices vibrate without effects.
    void HapticFeedbackPlaysTheTypesVibration();
    /// The review prompt is built on the UI thread; its answer runs on the game thread and opens
    /// the store page.
    void TheReviewPromptIsBuiltOnTheUiThreadAndAnswersOnTheGameThread();
    /// An alert has one "OK" button without a listener.
    void AnAlertHasOneButtonWithoutAListener();

private:
    void Settle(int frames);

    ModuleDevice& _device;
    std::function<void()> _frame;
};

} // namespace android_modules_tests
