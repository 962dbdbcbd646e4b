/*
 * Runs the shared module roads against the simulated Android runtime, so their bodies are checked
 * without a Java VM. An adapter turns the simulation's recorded calls, settings and dialogs into
 * the device interface those bodies use, and the fixture hands it to them together with a function
 * that steps one engine frame. Each test calls the road of the same name, where the expectations
 * are kept. The report test goes further and rebuilds the engine runtime on the same data folder,
 * to check that the fetched marker outlives a restart.
 */
#include <gtest/gtest.h>

#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfig.h"
#include "AndroidModulesFixture.h"
#include "Engine/Core/Runtime.h"
#include "ModuleRoads.h"

namespace android_modules_tests {
namespace {

/// The simulated device as the modules' roads read it, the SDKs in their test mode.
class SimulatedModuleDevice final : public ModuleDevice {
public:
    SimulatedModuleDevice(engine::android::SimulatedAndroidRuntime& android, Torvask::SimulatedVendorSdks& sdks)
        : _android(android), _sdks(sdks) {
        // The roads have no means to fire an SDK callback themselves, so the simulated SDKs must
        // answer on their own.
        _sdks.UpdateSettings([](auto& s) { s.automaticCallbacks = true; });
    }

    std::vector<RoadCall> Calls() override {
        std::vector<RoadCall> out;
        for (const auto& c : _android.Calls()) {
            // A thread that is neither the UI nor the SDK thread counts as "game", so a call from
            // some other worker thread would carry that label too.
            const char* thread = c.thread == _android.uiThreadId() ? "ui" : c.thread == _sdks.sdkThreadId() ? "sdk" : "game";
            out.push_back({c.className, c.method, c.signature, c.args, thread});
        }
        return out;
    }
    void UseRemoteVariables(const std::vector<std::pair<std::string, std::string>>& variables) override {
        _sdks.UpdateSettings([&](auto& s) { s.remoteVariables = variables; });
    }
    void UsePackage(const std::optional<std::string>& versionName, int versionCode, const std::string& language) override {
        _android.UpdateSettings([&](auto& s) {
            s.versionName = versionName;
            s.versionCode = versionCode;
            s.language = language;
        });
    }
    void UseApiLevel(int level) override {
        _android.UpdateSettings([&](auto& s) { s.sdkInt = level; });
    }
    void WaitForIdle() override { _android.WaitForIdle(); }
    int DialogsShown() override { return static_cast<int>(_android.Objects("android.app.AlertDialog").size()); }
    std::optional<std::string> DialogText(const std::string& part) override {
        // The keys end in Android's button numbers, -1 for positive and -2 for negative, so
        // "positive" becomes "text-1"; "title" and "message" pass unchanged.
        const std::string key = part == "positive" ? "text-1" : part == "negative" ? "text-2" : part;
        // back() needs at least one dialog, so a road asserts DialogsShown before it asks for a
        // text.
        JavaValue text = _android.Peek(_android.Objects("android.app.AlertDialog").back(), key);
        if (engine::android::IsNull(text)) return std::nullopt;
        return std::get<std::string>(text);
    }
    bool DialogButtonHasListener(int which) override {
        return !engine::android::IsNull(_android.Peek(_android.Objects("android.app.AlertDialog").back(), "button" + std::to_string(which)));
    }
    void PressDialogButton(int which) override { _android.PressDialogButton(_android.Objects("android.app.AlertDialog").back(), which); }

private:
    engine::android::SimulatedAndroidRuntime& _android;
    Torvask::SimulatedVendorSdks& _sdks;
};

/// One module's calls over the simulated device (the same bodies run on a real Java VM in the
/// JNI host's tests).
class ModulesOnAndroidThreads : public AndroidModulesTest {
protected:
    // The device is declared before the roads because they keep a reference to it.
    ModulesOnAndroidThreads() : device(android.host(), *sdks), roads(device, [this] { Frame(); }) {}
    SimulatedModuleDevice device;
    ModuleRoads roads;
};

TEST_F(ModulesOnAndroidThreads, ARewardedShowAnswersWithItsReward) { roads.ARewardedShowAnswersWithItsReward(); }

TEST_F(ModulesOnAndroidThreads, AReportListsItsKeysOnTheGameThreadAndSetsTheMarker) {
    roads.AReportListsItsKeysOnTheGameThreadAndSetsTheMarker();
    // The marker is kept by the preference store of the data folder: a restart still sees it.
    runtime.reset();
    // The old runtime ends before this one opens the same folder, so the two never use it at once.
    runtime = std::make_unique<engine::Runtime>(testing_support::OptionsFor(data.path()));
    EXPECT_TRUE(MAXRemoteConfig::IsFetchedRemoteData());
}

TEST_F(ModulesOnAndroidThreads, PackageFactsFolderAndLanguage) { roads.PackageFactsFolderAndLanguage(); }

TEST_F(ModulesOnAndroidThreads, HapticFeedbackPlaysTheTypesVibration) { roads.HapticFeedbackPlaysTheTypesVibration(); }

TEST_F(ModulesOnAndroidThreads, TheReviewPromptIsBuiltOnTheUiThreadAndAnswersOnTheGameThread) {
    roads.TheReviewPromptIsBuiltOnTheUiThreadAndAnswersOnTheGameThread();
}

TEST_F(ModulesOnAndroidThreads, AnAlertHasOneButtonWithoutAListener) { roads.AnAlertHasOneButtonWithoutAListener(); }

} // namespace
} // namespace android_modules_tests
