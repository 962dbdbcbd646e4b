/*
 * Drives the ad, remote config and native utility modules through whole scenarios and checks both
 * the engine's answers and the Java calls recorded on the way. A road sets up the device, calls a
 * module, lets the device's threads and the engine's frames take turns, then compares results, JNI
 * signatures, arguments and thread roles. The recorded list is never cleared here, so counts and
 * signature lists add up over a whole road. Answers that start on the UI or SDK thread need a
 * later frame to reach the game thread, which is why idle waits and frames are kept apart.
 */
#include "ModuleRoads.h"

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/MAXAds/MAXAdsModule.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfig.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/NativeUtils/NativeUtilsPlugin_Android.h"
#include "Engine/Core/Application.h"
#include "Managers/Ads/VideoAdListener.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Config/ConfigAssetTesting.h"

using namespace Torvask;
using ::testing::ElementsAre;

namespace android_modules_tests {

// Calls() returns a fresh list by value, so moving the matches out of it leaves the device's own
// record untouched.
std::vector<RoadCall> ModuleDevice::CallsTo(const std::string& method) {
    std::vector<RoadCall> out;
    for (auto& c : Calls())
        if (c.method == method) out.push_back(std::move(c));
    return out;
}

std::vector<RoadCall> ModuleDevice::CallsTo(const std::string& className, const std::string& method) {
    std::vector<RoadCall> out;
    for (auto& c : Calls())
        if (c.method == method && c.className == className) out.push_back(std::move(c));
    return out;
}

ModuleRoads::ModuleRoads(ModuleDevice& device, std::function<void()> frame) : _device(device), _frame(std::move(frame)) {}

// Each round lets the device threads finish and then runs a frame, so an answer can cross to the
// game thread and start further device work. The last wait lets the work begun by the final frame
// finish, but what it queues for the game thread stays until another frame.
void ModuleRoads::Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        _device.WaitForIdle();
        _frame();
    }
    _device.WaitForIdle();
}

void ModuleRoads::ARewardedShowAnswersWithItsReward() {
    AppConfig::MAXAdsAdUnitConfig unit;
    unit.Category = "Banner";
    unit.AdType = AdType::RewardBasedVideo;
    unit.AutoLoad = true;
    unit.AdUnitId = "unit-Banner";
    auto config = std::make_shared<AppConfig>();
    config->MAXAds.Android.AdUnitList = {unit};
    // The unit list has to be in place before the module initializes, since the road makes no load
    // call of its own and relies on AutoLoad.
    ConfigAssetTesting::Reset<AppConfig>(config);

    MAXAdsModule module;
    auto hub = std::make_shared<VideoAdListener>();
    int rewardedOnHub = 0;
    hub->OnAdRewarded.Subscribe([&](AdCategory) { ++rewardedOnHub; });
    module.SetRewardBasedVideoAdListener(hub);
    module.OnInitialize();
    // Start-up and loading each pass from the SDK's threads to the game thread, so one round would
    // not be enough to rely on.
    Settle(3);
    ASSERT_TRUE(module.IsRewardBasedVideoAdLoaded(AdCategory::Banner));

    std::vector<std::string> answers;
    std::thread::id answeredOn;
    module.ShowRewardBasedVideoAd(AdCategory::Banner, [&](AdCategory, bool ok, bool rewarded) {
        // The two flags are joined into one text, so a single comparison covers how often the
        // callback ran and both values: one shown and rewarded ad gives exactly "true true".
        answers.push_back(std::string(ok ? "true" : "false") + (rewarded ? " true" : " false"));
        answeredOn = std::this_thread::get_id();
    });
    Settle(3);
    EXPECT_THAT(answers, ElementsAre("true true"));
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    // The reward reaches the shared listener as well as the caller's callback, and once only.
    EXPECT_EQ(rewardedOnHub, 1);

    const std::string rewardedAd = "com.applovin.mediation.ads.MaxRewardedAd";
    auto made = _device.CallsTo(rewardedAd, "getInstance");
    // A fatal assertion, because the lines below index the first element.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].signature, "(Ljava/lang/String;Landroid/app/Activity;)Lcom/applovin/mediation/ads/MaxRewardedAd;");
    // std::get throws when the argument has another type, so this checks the Java type as well as
    // the value.
    EXPECT_EQ(std::get<std::string>(made[0].args[0]), "unit-Banner");
    EXPECT_EQ(_device.CallsTo(rewardedAd, "setListener").at(0).signature, "(Lcom/applovin/mediation/MaxRewardedAdListener;)V");
    auto shows = _device.CallsTo(rewardedAd, "showAd");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].thread, "ui");
    auto rewards = _device.CallsTo("onUserRewarded");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].thread, "sdk");
    EXPECT_EQ(rewards[0].signature, "(Lcom/applovin/mediation/MaxAd;Lcom/applovin/mediation/MaxReward;)V");
    // at(0) throws when no such call was recorded, so a missing call fails the test instead of
    // reading past the end.
    EXPECT_EQ(_device.CallsTo("onAdHidden").at(0).thread, "sdk");
}

void ModuleRoads::AReportListsItsKeysOnTheGameThreadAndSetsTheMarker() {
    // "b" stands before "a" on purpose: the report must keep the SDK's order, and a sorted list
    // would fail the check below.
    _device.UseRemoteVariables({{"b", "1"}, {"a", "2"}});
    MAXRemoteConfig config;
    std::vector<std::vector<std::string>> reports;
    std::thread::id reportedOn;
    config.OnVariableUpdate.Subscribe([&](const std::vector<std::string>& keys) {
        reports.push_back(keys);
        reportedOn = std::this_thread::get_id();
    });
    // The marker must start unset, or the check after the report would prove nothing.
    EXPECT_FALSE(MAXRemoteConfig::IsFetchedRemoteData());
    config.LoadVariables(); // waits for the SDK's start-up
    // Nothing has started the SDK yet, so the load must be held back without a Java call.
    EXPECT_TRUE(_device.CallsTo("loadVariables").empty());
    MAXAdsInitializer::Initialize();
    // The held load runs after start-up completes, and its report then needs a further trip from
    // the SDK thread to a frame.
    Settle(3);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], ElementsAre("b", "a"));
    EXPECT_EQ(reportedOn, std::this_thread::get_id());
    EXPECT_TRUE(MAXRemoteConfig::IsFetchedRemoteData());
    // One listener only: a second registration could deliver the same report twice.
    EXPECT_EQ(_device.CallsTo("setOnVariablesUpdateListener").size(), 1u);
    auto updates = _device.CallsTo("onVariablesUpdate");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].thread, "sdk");
    EXPECT_EQ(updates[0].signature, "(Lorg/json/JSONObject;)V");
}

void ModuleRoads::PackageFactsFolderAndLanguage() {
    NativeUtilsPlugin_Android plugin;
    _device.UsePackage("2.3.1", 42, "ja");
    EXPECT_EQ(plugin.GetVersion(), "2.3.1");
    EXPECT_EQ(plugin.GetBuildNumber(), "42");
    EXPECT_EQ(plugin.GetLanguage(), "ja");
    EXPECT_EQ(plugin.GetDataDirectory(), "/data/user/0/com.vortane.runner/files");
    EXPECT_EQ(plugin.GetCacheDirectory(), "/data/user/0/com.vortane.runner/cache");
    EXPECT_EQ(plugin.GetSafeAreaTop(), 0.0f);
    // Only the version name is taken away; the second read must follow the change and not repeat
    // "2.3.1".
    _device.UsePackage(std::nullopt, 42, "ja");
    EXPECT_EQ(plugin.GetVersion(), "") << "an app without a version name answers an empty text";
    auto infos = _device.CallsTo("getPackageInfo");
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos[0].signature, "(Ljava/lang/String;I)Landroid/content/pm/PackageInfo;");
    // The second argument is the flags value; the plugin asks for no extra package details.
    EXPECT_EQ(std::get<std::int32_t>(infos[0].args[1]), 0);
}

void ModuleRoads::HapticFeedbackPlaysTheTypesVibration() {
    NativeUtilsPlugin_Android plugin;
    // Collects the signatures recorded since the road began, so later checks must repeat the
    // earlier entries.
    auto signatures = [this](const std::string& method) {
        std::vector<std::string> result;
        for (const auto& call : _device.CallsTo(method)) result.push_back(call.signature);
        return result;
    };
    plugin.HapticFeedback(NativeUtils::FeedbackType::Selection);
    plugin.HapticFeedback(NativeUtils::FeedbackType::ImpactHeavy);
    plugin.HapticFeedback(NativeUtils::FeedbackType::NotificationError);
    // A value outside the known types must play nothing: the four calls here leave two one-shots,
    // one waveform and three vibrate calls.
    plugin.HapticFeedback(static_cast<NativeUtils::FeedbackType>(7));
    auto shots = _device.CallsTo("createOneShot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].signature, "(JI)Landroid/os/VibrationEffect;");
    EXPECT_EQ(std::get<std::int64_t>(shots[0].args[0]), 1);
    EXPECT_EQ(std::get<std::int64_t>(shots[1].args[0]), 10);
    // -1 is Android's default amplitude.
    EXPECT_EQ(std::get<std::int32_t>(shots[0].args[1]), -1);
    auto waves = _device.CallsTo("createWaveform");
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0].signature, "([JI)Landroid/os/VibrationEffect;");
    // Android reads the pattern as pause and vibration in turn: wait 0, buzz 5, wait 50, buzz 5,
    // wait 50, buzz 5, so an error is felt as three short pulses.
    EXPECT_EQ(engine::android::ToDisplayString(waves[0].args[0]), "[0L, 5L, 50L, 5L, 50L, 5L]");
    // As the repeat index, -1 plays the pattern once.
    EXPECT_EQ(std::get<std::int32_t>(waves[0].args[1]), -1);
    EXPECT_THAT(signatures("vibrate"), ElementsAre("(Landroid/os/VibrationEffect;)V", "(Landroid/os/VibrationEffect;)V",
                                                   "(Landroid/os/VibrationEffect;)V"));
    EXPECT_TRUE(plugin.IsHapticFeedbackSupported());

    // Before API level 26 the vibrator takes the time or the pattern itself.
    _device.UseApiLevel(25);
    plugin.HapticFeedback(NativeUtils::FeedbackType::ImpactMedium);
    plugin.HapticFeedback(NativeUtils::FeedbackType::NotificationSuccess);
    // The first three entries come from the calls above; the two older forms follow, a plain
    // duration for the impact and a pattern for the notification.
    EXPECT_THAT(signatures("vibrate"), ElementsAre("(Landroid/os/VibrationEffect;)V", "(Landroid/os/VibrationEffect;)V",
                                                   "(Landroid/os/VibrationEffect;)V", "(J)V", "([JI)V"));
    // Still the two from before, so the old path did not build an effect.
    EXPECT_EQ(_device.CallsTo("createOneShot").size(), 2u);
}

void ModuleRoads::TheReviewPromptIsBuiltOnTheUiThreadAndAnswersOnTheGameThread() {
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // The opener holds a reference to the local list, so it must be removed even when an assertion
    // leaves the road early. Declared after the list, this guard is destroyed before it.
    struct Restore {
        ~Restore() { engine::Application::SetUrlOpener(nullptr); }
    } restore;
    NativeUtilsPlugin_Android plugin;
    std::vector<bool> answers;
    plugin.OpenReviewDialog("com.vortane.runner", "Enjoying it?", "Rate us", "Rate", "Later", [&](bool ok) { answers.push_back(ok); });
    // Only the device threads run here, without a frame, so the dialog must appear without the
    // game thread's help.
    _device.WaitForIdle();
    ASSERT_EQ(_device.DialogsShown(), 1);
    EXPECT_EQ(_device.CallsTo("show").at(0).thread, "ui");
    EXPECT_EQ(_device.CallsTo("setPositiveButton").at(0).signature,
              "(Ljava/lang/CharSequence;Landroid/content/DialogInterface$OnClickListener;)Landroid/app/AlertDialog$Builder;");
    EXPECT_EQ(_device.DialogText("title"), "Enjoying it?");
    EXPECT_EQ(_device.DialogText("negative"), "Later");
    _device.PressDialogButton(-1);
    _device.WaitForIdle();
    // The click has been handled on the UI thread, but the caller's answer must wait for the game
    // thread, which first runs it in the frame below.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(_device.CallsTo("onClick").at(0).thread, "ui");
    _frame();
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_THAT(opened, ElementsAre("https://play.google.com/store/apps/details?id=com.vortane.runner"));

    // The empty braces pass an empty std::function, which must not be called when the button is
    // pressed.
    plugin.OpenReviewDialog("com.vortane.runner", "t", "m", "ok", "no", {});
    _device.WaitForIdle();
    _device.PressDialogButton(-1);
    Settle(1);
    EXPECT_EQ(opened.size(), 2u) << "without a callback the store page still opens";
}

void ModuleRoads::AnAlertHasOneButtonWithoutAListener() {
    NativeUtilsPlugin_Android plugin;
    plugin.Alert("Saved", "Your progress is safe.");
    _device.WaitForIdle();
    ASSERT_EQ(_device.DialogsShown(), 1);
    EXPECT_EQ(_device.DialogText("positive"), "OK");
    // A single button means the negative one has no text at all, not an empty one.
    EXPECT_EQ(_device.DialogText("negative"), std::nullopt);
    EXPECT_FALSE(_device.DialogButtonHasListener(-1));
    // Pressing a button without a listener must pass without an error.
    _device.PressDialogButton(-1);
    _device.WaitForIdle();
}

} // namespace android_modules_tests
