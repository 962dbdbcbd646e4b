/*
 * Checks when, in what order and on which thread the end of a full-screen ad is answered. The
 * first group puts the ads module over a probe plugin: a test shows the ad, raises the close or
 * reward itself and steps frames, and one shared list records what ran. The second group starts
 * the whole ad manager on the simulated device and fires the Java listeners from an SDK thread, so
 * that the hand-over to the game thread is covered too.
 */
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/MAXAds/MAXAdsModule.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_Stub.h"
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsModule.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin_Stub.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerTesting.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "AndroidModulesFixture.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Engine/Core/SceneObject.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Consent/GDPRConsentManager.h"

namespace android_modules_tests {
namespace {

/// A plugin whose rewarded ad is always ready and whose events the test raises itself; it notes
/// the reloads the module asks for in the shared order.
class ProbePlugin final : public MAXAdsPlugin_Stub {
public:
    // Keeps a reference, so the list must outlive the plugin.
    explicit ProbePlugin(std::vector<std::string>& order) : _order(order) {}
    // No load result is raised in return, so a reload adds just one entry and starts no further
    // retries.
    void LoadRewardBasedVideoAd(AdCategory) override { _order.push_back("reload"); }
    // Nothing happens on a show; the ad counts as open until the test raises its close.
    void ShowRewardBasedVideoAd(AdCategory) override {}
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return true; }
    void Raise(CallbackType type) { adListenerInvoker(AdCategory::Banner, AdType::RewardBasedVideo, type); }

private:
    std::vector<std::string>& _order;
};

/// The module over the probe plugin with one auto-loaded rewarded unit (category Banner), the SDK
/// started by the inert start-up, and the manager's rewarded hub noting closes and rewards.
class RewardedClose : public AndroidModulesTest {
protected:
    RewardedClose() {
        // Auto-load is on for this unit, which is why each expected order below ends with
        // "reload". The units and the initializer are set before OnInitialize reads them.
        UseUnits({Unit("Banner", AdType::RewardBasedVideo, true)});
        MAXAdsInitializerTesting::Reset(std::make_shared<MAXAdsInitializerPlugin_Stub>());
        parent->OnAdClosed.Subscribe([this](AdCategory) { order.push_back("parent closed"); });
        parent->OnAdRewarded.Subscribe([this](AdCategory) { order.push_back("parent rewarded"); });
        module.SetRewardBasedVideoAdListener(parent);
        module.OnInitialize();
        Frame();
        order.clear(); // the start-up's auto-load
    }
    void Show() {
        // The two words after "callback" are whether the ad was shown and whether a reward was
        // earned, so "callback true false" is a shown ad closed without a reward.
        module.ShowRewardBasedVideoAd(AdCategory::Banner, [this](AdCategory, bool ok, bool rewarded) {
            order.push_back(std::string("callback ") + (ok ? "true" : "false") + (rewarded ? " true" : " false"));
        });
    }
    /// Frames of 1/60 s covering `seconds` of real time and one more.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 2); }

    // Declared ahead of the plugin because the plugin's initializer binds to it, and the module's
    // initializer in turn needs the plugin. Reordering these members would hand out references to
    // objects not yet built.
    std::vector<std::string> order;
    std::shared_ptr<ProbePlugin> plugin = std::make_shared<ProbePlugin>(order);
    std::shared_ptr<VideoAdListener> parent = std::make_shared<VideoAdListener>();
    MAXAdsModule module{plugin};
};

TEST_F(RewardedClose, ACloseWithoutARewardWaitsThenAnswersBeforeTheParentsCloseAndTheReload) {
    Show();
    plugin->Raise(MAXAdsPlugin::CallbackType::AdClosed);
    Frame();
    EXPECT_TRUE(order.empty()) << "nothing of the close runs while it waits for a late reward";
    Wait(MAXAdsModule::LateRewardSeconds);
    EXPECT_THAT(order, ElementsAre("callback true false", "parent closed", "reload"));
    // A second full wait shows that the timer does not answer the same close again.
    Wait(MAXAdsModule::LateRewardSeconds);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(RewardedClose, ALateRewardEndsTheWaitAndTheCloseKeepsItsOrder) {
    Show();
    plugin->Raise(MAXAdsPlugin::CallbackType::AdClosed);
    // Five frames are about 0.08 s, which has to stay inside LateRewardSeconds; otherwise the
    // close would already have been answered without the reward.
    Frames(5);
    plugin->Raise(MAXAdsPlugin::CallbackType::AdRewarded);
    Frames(2);
    // Two frames after the reward everything has run, so the rest of the wait is cut short. The
    // reward goes to the parent before the callback reports it.
    EXPECT_THAT(order, ElementsAre("parent rewarded", "callback true true", "parent closed", "reload"));

    // The flag fell with the close: the next show without a reward reports none.
    order.clear();
    Show();
    plugin->Raise(MAXAdsPlugin::CallbackType::AdClosed);
    Wait(MAXAdsModule::LateRewardSeconds);
    EXPECT_THAT(order, ElementsAre("callback true false", "parent closed", "reload"));
}

TEST_F(RewardedClose, TheCloseIsAnsweredOnceWhenTheDispatcherGoesDuringTheWait) {
    Show();
    plugin->Raise(MAXAdsPlugin::CallbackType::AdClosed);
    Frames(5);
    auto dispatcher = MAXAdsModuleBehaviour::Instance();
    ASSERT_TRUE(dispatcher);
    // The wait depends on this object. When it is destroyed the pending close has to be answered
    // at that point, without a reward, or the caller would never hear back.
    engine::Object::Destroy(&dispatcher->sceneObject());
    Frames(2);
    EXPECT_THAT(order, ElementsAre("callback true false", "parent closed", "reload"));
    Wait(MAXAdsModule::LateRewardSeconds);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(RewardedClose, AShowWhileACloseWaitsAnswersTheWaitingCloseFirst) {
    Show();
    plugin->Raise(MAXAdsPlugin::CallbackType::AdClosed);
    Frame();
    // No frame runs between this call and the check, so the waiting close must be answered inside
    // the second show. Its own callback is not in the list because that ad has not closed.
    Show();
    EXPECT_THAT(order, ElementsAre("callback true false", "parent closed", "reload"));
}

/// The ads manager started over the MAX ads module and its Android plugin on the simulated device:
/// consent was given on an earlier run, so the manager starts at once, and the SDK reports its
/// start-up, once Start has been given the units.
class AdManagerOverModule : public AndroidModulesTest {
protected:
    // The derived fixtures call this from their constructors. Units and stored consent come first
    // because the manager's start reads them; the SDK's report follows once the device is idle.
    void Start(std::vector<AppConfig::MAXAdsAdUnitConfig> units) {
        UseUnits(std::move(units));
        engine::PlayerPrefs::SetInt(GDPRConsentManager::PREF_KEY, static_cast<int>(PrivacyStatus::Allowed));
        GDPRConsentMAXAdsModule::RegisterClass();
        GDPRConsentManager::Initialize();
        AdManager::Initialize<MAXAdsModule>();
        android->WaitForIdle();
        CompleteSdkStart();
        Settle();
        manager = AdManager::Instance();
        // Drops the calls made by the start-up, so that the counts in the tests are of their own
        // actions.
        android->ClearCalls();
    }
    // Takes the first object of the class, and throws if the start-up created none.
    JavaObject ListenerOf(const std::string& adClass) {
        return engine::android::detail::WrapObject(android->Peek(android->Objects(adClass).at(0), "listener"));
    }
    // The default is a single empty argument, for listener methods that take just the ad. Some
    // tests read the answers straight after this returns, so they rely on the callback having run
    // by then.
    void Fire(const std::string& adClass, const std::string& method, std::vector<JavaValue> args = {JavaValue{}}) {
        auto proxy = ListenerOf(adClass);
        OnSdkThread([this, proxy, method, args] { android->FireProxy(proxy, method, args); });
    }
    /// A callback noting its answer and the thread it ran on.
    AdCallback Note(const std::string& name) {
        // Load answers arrive on the SDK thread while the test thread reads, so both lists change
        // under the lock. They grow together: the thread at an index belongs to the answer at the
        // same index.
        return [this, name](AdCategory, bool ok) {
            std::lock_guard lock(_lock);
            answers.push_back(name + (ok ? " true" : " false"));
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Returns a copy made under the lock, so a check never looks at a list that is still growing.
    std::vector<std::string> Answers() {
        std::lock_guard lock(_lock);
        return answers;
    }

    static constexpr const char* kInterstitial = "com.applovin.mediation.ads.MaxInterstitialAd";
    static constexpr const char* kRewarded = "com.applovin.mediation.ads.MaxRewardedAd";
    AdManager* manager = nullptr;
    std::mutex _lock;
    std::vector<std::string> answers;
    std::vector<std::thread::id> threads;
};

/// Units: Interstitial an interstitial, Banner a rewarded ad, neither auto-loaded.
class AdManagerOverModuleThreads : public AdManagerOverModule {
protected:
    AdManagerOverModuleThreads() { Start({Unit("Interstitial", AdType::Interstitial, false), Unit("Banner", AdType::RewardBasedVideo, false)}); }
};

TEST_F(AdManagerOverModuleThreads, EveryLoadCallbackIsAnsweredOnceAlsoWhenALaterLoadReplacesIt) {
    ASSERT_NE(manager, nullptr);
    manager->LoadInterstitialAd(AdCategory::Interstitial, Note("first"));
    manager->LoadInterstitialAd(AdCategory::Interstitial, Note("second"));
    EXPECT_THAT(Answers(), ElementsAre("first false")) << "the replaced callback is answered at once";
    manager->LoadInterstitialAd(AdCategory::Interstitial); // no callback: the waiting one stays
    // The first event answers the stored callback and uses it up; the second finds none, so
    // "second true" appears once.
    Fire(kInterstitial, "onAdLoaded");
    Fire(kInterstitial, "onAdLoaded");
    EXPECT_THAT(Answers(), ElementsAre("first false", "second true"));

    manager->LoadRewardBasedVideoAd(AdCategory::Banner, Note("video 1"));
    manager->LoadRewardBasedVideoAd(AdCategory::Banner, Note("video 2"));
    // "video 1" was already answered false when "video 2" replaced it, and this failure answers
    // the one still waiting.
    Fire(kRewarded, "onAdLoadFailed", {std::string("unit-Banner"), std::int32_t{204}});
    EXPECT_THAT(Answers(), ElementsAre("first false", "second true", "video 1 false", "video 2 false"));
}

TEST_F(AdManagerOverModuleThreads, TheCloseOfAnInterstitialReachesTheCallerOnTheGameThread) {
    // Without a ready ad the show would be answered false at once and showAd would not be called.
    android->SetAnswer(kInterstitial, "isReady", true);
    std::vector<std::thread::id> closedOn;
    manager->InterstitialAdListener->OnAdClosed.Subscribe([&](AdCategory) { closedOn.push_back(std::this_thread::get_id()); });
    manager->ShowInterstitial(AdCategory::Interstitial, Note("shown"));
    android->WaitForIdle();
    ASSERT_EQ(android->CallsTo(kInterstitial, "showAd").size(), 1u);
    Fire(kInterstitial, "onAdHidden");
    EXPECT_TRUE(Answers().empty()) << "the close waits for the game thread";
    Settle();
    EXPECT_THAT(Answers(), ElementsAre("shown true"));
    ASSERT_EQ(threads.size(), 1u);
    // Settle steps the frames from this test's own thread, so this thread is the game thread.
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    ASSERT_EQ(closedOn.size(), 1u);
    EXPECT_EQ(closedOn[0], std::this_thread::get_id());
}

TEST_F(AdManagerOverModuleThreads, TheCloseOfARewardedAdReachesTheCallerOnTheGameThreadWithItsReward) {
    android->SetAnswer(kRewarded, "isReady", true);
    std::vector<std::string> video;
    std::thread::id answeredOn;
    manager->ShowRewardBasedVideoAd(AdCategory::Banner, [&](AdCategory, bool ok, bool rewarded) {
        video.push_back(std::string(ok ? "true" : "false") + (rewarded ? " true" : " false"));
        answeredOn = std::this_thread::get_id();
    });
    android->WaitForIdle();
    // The reward comes before the close, so no late reward is awaited and settling is enough to
    // get the answer.
    Fire(kRewarded, "onUserRewarded", {JavaValue{}, JavaValue{}});
    Fire(kRewarded, "onAdHidden");
    EXPECT_TRUE(video.empty());
    Settle();
    EXPECT_THAT(video, ElementsAre("true true"));
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

/// One banner unit, Banner.
class AdManagerOverModuleWithABannerThreads : public AdManagerOverModule {
protected:
    AdManagerOverModuleWithABannerThreads() { Start({Unit("Banner", AdType::BannerView, false)}); }
};

TEST_F(AdManagerOverModuleWithABannerThreads, DisablingACategoryWithoutAUnitStopsThereWithTheLookupsError) {
    // No unit is configured for the value 7. It stands first in the list, so the exception leaves
    // Banner untouched.
    EXPECT_THROW(manager->DisableAds(std::vector<AdCategory>{static_cast<AdCategory>(7), AdCategory::Banner}), engine::ArgumentException);
    android->WaitForIdle();
    EXPECT_TRUE(android->CallsTo("setVisibility").empty()) << "the banner after it is not hidden";
    // The same request without the unknown category does reach the banner, which shows that the
    // empty result above came from the error.
    manager->DisableAds(std::vector<AdCategory>{AdCategory::Banner});
    android->WaitForIdle();
    EXPECT_EQ(android->CallsTo("setVisibility").size(), 1u);
}

} // namespace
} // namespace android_modules_tests
