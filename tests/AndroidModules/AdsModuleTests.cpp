/*
 * Drives the ads module through its public calls and the Java listener events of the simulated
 * SDK, and checks which callback is answered, how often and with what result. A test starts the
 * module, asks for loads or shows, fires listener events from an SDK thread and settles frames so
 * that work queued for the game thread runs. Answers gathers the callers' results and ParentHubs
 * counts what reaches the manager's side. The last tests swap in the inert plugin.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin_Stub.h"
#include "AndroidModules/MAXAds/MAXAdsModule.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_Stub.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerTesting.h"
#include "AndroidModulesFixture.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Time.h"

namespace android_modules_tests {
namespace {

/// Calls of load, show and close callbacks, in order.
struct Answers {
    // Guards the list, since callbacks run on SDK threads as well as on the game thread.
    std::mutex lock;
    std::vector<std::string> calls;
    // Serves interstitial shows as well as loads, as both take the same callback type. The
    // callback keeps a pointer to this object, which must therefore outlive it.
    AdCallback Load(const std::string& name) {
        return [this, name](AdCategory, bool ok) { Add(name + (ok ? " true" : " false")); };
    }
    // Writes the shown flag and then the reward flag: "plain true false" is an ad that was shown
    // and earned nothing.
    VideoAdCallback Video(const std::string& name) {
        return [this, name](AdCategory, bool ok, bool rewarded) {
            Add(name + (ok ? " true" : " false") + (rewarded ? " true" : " false"));
        };
    }
    void Add(std::string call) {
        std::lock_guard guard(lock);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> Get() {
        std::lock_guard guard(lock);
        return calls;
    }
};

/// Counts what reaches the ad manager's hubs.
struct ParentHubs {
    std::shared_ptr<AdListener> banner = std::make_shared<AdListener>();
    std::shared_ptr<AdListener> interstitial = std::make_shared<AdListener>();
    std::shared_ptr<VideoAdListener> rewarded = std::make_shared<VideoAdListener>();
    // Atomic because the events are raised on SDK threads, in one test on several at once, while
    // the test thread reads.
    std::atomic<int> bannerLoaded{0}, bannerOpening{0}, interstitialClosed{0}, rewardedRewarded{0};
    // Counts load failures of interstitials alone; the other hubs are not subscribed for it.
    std::atomic<int> failed{0};

    // The subscriptions capture this object, so it has to live as long as the hubs can still raise
    // events.
    void Attach(MAXAdsModule& module) {
        module.SetBannerAdListener(banner);
        module.SetInterstitialAdListener(interstitial);
        module.SetRewardBasedVideoAdListener(rewarded);
        banner->OnAdLoaded.Subscribe([this](AdCategory) { ++bannerLoaded; });
        banner->OnAdOpening.Subscribe([this](AdCategory) { ++bannerOpening; });
        interstitial->OnAdClosed.Subscribe([this](AdCategory) { ++interstitialClosed; });
        interstitial->OnAdFailedToLoad.Subscribe([this](AdCategory, const std::string&) { ++failed; });
        rewarded->OnAdRewarded.Subscribe([this](AdCategory) { ++rewardedRewarded; });
    }
};

class AdsModuleThreads : public AndroidModulesTest {
protected:
    AdsModuleThreads() { UseStandardUnits(); }
    // With false the SDK's start-up stays pending, so a test can look at what the module holds
    // back before it lets the start-up finish.
    void Start(bool completeSdk = true) {
        parents.Attach(module);
        module.OnInitialize();
        android->WaitForIdle();
        if (completeSdk) {
            CompleteSdkStart();
            Settle();
        }
    }
    JavaObject Ad(const std::string& className, std::size_t index = 0) { return android->Objects(className).at(index); }
    // Events have to go through the listener object that the module's plugin registered on the ad,
    // so it is read back from the ad's field.
    JavaObject ListenerOf(const JavaObject& ad) { return engine::android::detail::WrapObject(android->Peek(ad, "listener")); }
    JavaObject Interstitial() { return ListenerOf(Ad("com.applovin.mediation.ads.MaxInterstitialAd")); }
    JavaObject Banner() { return ListenerOf(Ad("com.applovin.mediation.ads.MaxAdView")); }
    JavaObject Rewarded() { return ListenerOf(Ad("com.applovin.mediation.ads.MaxRewardedAd")); }
    void Fire(const JavaObject& proxy, const std::string& method, std::vector<JavaValue> args = {JavaValue{}}) {
        OnSdkThread([this, proxy, method, args] { android->FireProxy(proxy, method, args); });
    }
    // Includes the auto-loads of the start-up, which is why tests compare with a count taken
    // earlier instead of a fixed number.
    std::size_t Loads(const std::string& className) { return android->CallsTo(className, "loadAd").size(); }
    // Sets the answer for the class, so it holds for later shows too until it is changed.
    void MakeReady(const std::string& className) { android->SetAnswer(className, "isReady", true); }

    // The module is declared last and so destroyed first, while the lists and hubs its callbacks
    // point to still exist.
    Answers answers;
    ParentHubs parents;
    MAXAdsModule module;
};

/// Here the category Banner names a rewarded unit that is not auto-loaded.
class RewardedAdsModuleThreads : public AdsModuleThreads {
protected:
    RewardedAdsModuleThreads() {
        // Runs after the base constructor and replaces the standard units; Start comes later, so
        // the module initialises with this list.
        UseUnits({Unit("Interstitial", AdType::Interstitial), Unit("Banner", AdType::RewardBasedVideo, false)});
    }
};

TEST_F(AdsModuleThreads, ALaterLoadCallbackAnswersTheWaitingOneFalseAndALoadWithoutOneKeepsIt) {
    Start();
    module.LoadInterstitialAd(AdCategory::Interstitial, answers.Load("cb1"));
    module.LoadInterstitialAd(AdCategory::Interstitial, answers.Load("cb2"));
    EXPECT_THAT(answers.Get(), ElementsAre("cb1 false"));
    module.LoadInterstitialAd(AdCategory::Interstitial);
    // Two events for one stored callback: the first answers "cb2 true" and the second finds
    // nothing left to answer.
    Fire(Interstitial(), "onAdLoaded");
    Fire(Interstitial(), "onAdLoaded");
    EXPECT_THAT(answers.Get(), ElementsAre("cb1 false", "cb2 true"));
}

TEST_F(AdsModuleThreads, ARefreshingBannerAnswersItsLoadOnceAndEveryEventReachesTheManager) {
    Start();
    module.LoadBannerAd(AdCategory::Banner, answers.Load("banner"));
    android->WaitForIdle();
    // A banner reports a load at every refresh. The caller's callback is used up by the first of
    // the three, while the manager's hub hears all three.
    for (int i = 0; i < 3; ++i) Fire(Banner(), "onAdLoaded");
    Fire(Banner(), "onAdDisplayed");
    EXPECT_THAT(answers.Get(), ElementsAre("banner true"));
    EXPECT_EQ(parents.bannerLoaded, 3);
    EXPECT_EQ(parents.bannerOpening, 1);
}

TEST_F(AdsModuleThreads, BannerCommandsWaitForTheSdkAndRunInTheOrderGiven) {
    Start(false);
    module.LoadBannerAd(AdCategory::Banner, answers.Load("early"));
    module.ShowBannerBack(AdCategory::Banner, {1.0f, 0.0f, 0.0f, 0.5f});
    module.SetBannerAdPosition(AdCategory::Banner, BannerAdPosition::Bottom);
    module.ShowBannerAd(AdCategory::Banner);
    android->WaitForIdle();
    EXPECT_EQ(Loads("com.applovin.mediation.ads.MaxAdView"), 0u);
    EXPECT_TRUE(android->CallsTo("startAutoRefresh").empty());
    Fire(Banner(), "onAdLoaded"); // a refresh before the load is sent already answers the stored callback
    EXPECT_THAT(answers.Get(), ElementsAre("early true"));

    // Forgets the calls made so far, so the list below starts with what the SDK's start-up
    // releases.
    android->ClearCalls();
    CompleteSdkStart();
    Settle();
    std::vector<std::string> order;
    // Keeps just the four methods that show the order of the commands; creation and other calls in
    // between do not matter here.
    for (const auto& call : android->Calls())
        if (call.kind == engine::android::JavaCall::Kind::Instance &&
            (call.method == "loadAd" || call.method == "setBackgroundColor" || call.method == "setLayoutParams" || call.method == "startAutoRefresh"))
            order.push_back(call.className + "." + call.method);
    // The second banner loadAd is the explicit load. After it come the background from
    // ShowBannerBack, the layout from SetBannerAdPosition and the refresh from ShowBannerAd, in
    // the order the test called them.
    EXPECT_THAT(order, ElementsAre(
                           // the auto-load of the units, queued by the start-up before the commands
                           "com.applovin.mediation.ads.MaxAdView.loadAd", "com.applovin.mediation.ads.MaxInterstitialAd.loadAd",
                           "com.applovin.mediation.ads.MaxAdView.loadAd", "android.widget.FrameLayout.setBackgroundColor",
                           "android.widget.FrameLayout.setLayoutParams", "com.applovin.mediation.ads.MaxAdView.startAutoRefresh"));
}

TEST_F(RewardedAdsModuleThreads, AShowOfAnAdThatIsNotReadyAnswersFalseAtOnceAndStoresNothing) {
    Start();
    // MakeReady was not called, so both shows are refused inside the call.
    module.ShowInterstitialAd(AdCategory::Interstitial, answers.Load("show"));
    module.ShowRewardBasedVideoAd(AdCategory::Banner, answers.Video("video"));
    EXPECT_THAT(answers.Get(), ElementsAre("show false", "video false false"));
    android->WaitForIdle();
    EXPECT_TRUE(android->CallsTo("showAd").empty());
    // Had the refused show stored its callback, this stray close would answer it a second time and
    // the count would be 3.
    Fire(Interstitial(), "onAdHidden");
    Settle();
    EXPECT_EQ(answers.Get().size(), 2u);
}

TEST_F(RewardedAdsModuleThreads, RewardedShowsAnswerWithTheRewardSeenDuringTheShow) {
    Start();
    // The answer also covers the second show below, so it is set once.
    MakeReady("com.applovin.mediation.ads.MaxRewardedAd");
    module.ShowRewardBasedVideoAd(AdCategory::Banner, answers.Video("rewarded"));
    Fire(Rewarded(), "onUserRewarded", {JavaValue{}, JavaValue{}});
    Fire(Rewarded(), "onAdHidden");
    Settle();
    EXPECT_THAT(answers.Get(), ElementsAre("rewarded true true"));
    EXPECT_EQ(parents.rewardedRewarded, 1);

    // The reward of the first show must not carry over: this ad closes without one and has to end
    // with "true false".
    module.ShowRewardBasedVideoAd(AdCategory::Banner, answers.Video("plain"));
    Fire(Rewarded(), "onAdHidden");
    Settle();
    EXPECT_EQ(answers.Get().size(), 1u) << "a close without a reward waits a moment for a late one";
    // Turns the wait into frames of 1/60 s and adds two, since the cast rounds down and the wait
    // may begin a frame late. A wait of half a second would give 32 frames.
    Frames(int(MAXAdsModule::LateRewardSeconds * 60) + 2);
    EXPECT_THAT(answers.Get(), ElementsAre("rewarded true true", "plain true false"));
}

TEST_F(RewardedAdsModuleThreads, ARewardTheSdkReportsAfterTheCloseIsNotLost) {
    Start();
    MakeReady("com.applovin.mediation.ads.MaxRewardedAd");
    module.ShowRewardBasedVideoAd(AdCategory::Banner, answers.Video("late"));
    Fire(Rewarded(), "onAdHidden");
    // Has to be shorter than the late-reward wait, or the close would be answered before the
    // reward arrives.
    Settle(3); // the close has been handled on the game thread
    Fire(Rewarded(), "onUserRewarded", {JavaValue{}, JavaValue{}});
    Settle(2);
    EXPECT_THAT(answers.Get(), ElementsAre("late true true"));
}

TEST_F(RewardedAdsModuleThreads, AFullScreenAdThatFailsToDisplayIsNotReportedAsShown) {
    Start();
    MakeReady("com.applovin.mediation.ads.MaxInterstitialAd");
    MakeReady("com.applovin.mediation.ads.MaxRewardedAd");
    module.ShowInterstitialAd(AdCategory::Interstitial, answers.Load("interstitial"));
    module.ShowRewardBasedVideoAd(AdCategory::Banner, answers.Video("rewarded"));
    Fire(Interstitial(), "onAdDisplayFailed", {JavaValue{}, std::int32_t{-23}});
    Fire(Rewarded(), "onAdDisplayFailed", {JavaValue{}, std::int32_t{-23}});
    Settle();
    // Both callers get false. Towards the manager a failed display counts as a close of the
    // interstitial, not as a failed load, hence one close and no failure.
    EXPECT_THAT(answers.Get(), ElementsAre("interstitial false", "rewarded false false"));
    EXPECT_EQ(parents.interstitialClosed, 1);
    EXPECT_EQ(parents.failed, 0);
}

TEST_F(AdsModuleThreads, AClosedAutoLoadInterstitialIsLoadedAgainAtOnce) {
    Start();
    MakeReady("com.applovin.mediation.ads.MaxInterstitialAd");
    // Taken after the start-up, so its own auto-load is already counted and the close has to add
    // exactly one.
    const auto before = Loads("com.applovin.mediation.ads.MaxInterstitialAd");
    module.ShowInterstitialAd(AdCategory::Interstitial, answers.Load("shown"));
    Fire(Interstitial(), "onAdHidden");
    Settle();
    EXPECT_THAT(answers.Get(), ElementsAre("shown true"));
    EXPECT_EQ(Loads("com.applovin.mediation.ads.MaxInterstitialAd"), before + 1);
}

TEST_F(RewardedAdsModuleThreads, AFailedAutoLoadIsRetriedAfterThreeSecondsOfRealTimeEvenWhenTimeStands) {
    Start();
    // Scaled time stands still from here, so a retry that waited on game time would never come.
    runtime->time().timeScale = 0.0f;
    module.LoadInterstitialAd(AdCategory::Interstitial, answers.Load("load"));
    module.LoadRewardBasedVideoAd(AdCategory::Banner, answers.Load("rewarded"));
    android->WaitForIdle();
    // Counted once the device is idle, so that the explicit loads above are included and a later
    // increase can come just from a retry.
    const auto interstitialLoads = Loads("com.applovin.mediation.ads.MaxInterstitialAd");
    const auto rewardedLoads = Loads("com.applovin.mediation.ads.MaxRewardedAd");
    Fire(Interstitial(), "onAdLoadFailed", {std::string("unit-Interstitial"), std::int32_t{204}});
    Fire(Rewarded(), "onAdLoadFailed", {std::string("unit-Banner"), std::int32_t{204}});
    EXPECT_THAT(answers.Get(), ElementsAre("load false", "rewarded false"));
    Frame(0.1f); // the wait begins in the first frame after the failure
    // With the frame before, these make 29 frames of 0.1 s, or 2.9 s, just short of the three
    // seconds, so there must be no new load yet.
    for (int i = 0; i < 28; ++i) Frame(0.1f);
    android->WaitForIdle();
    EXPECT_EQ(Loads("com.applovin.mediation.ads.MaxInterstitialAd"), interstitialLoads);
    Settle(3);
    // Another 0.3 s brings the total to at least 3.2 s, past the retry time.
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    android->WaitForIdle();
    EXPECT_EQ(Loads("com.applovin.mediation.ads.MaxInterstitialAd"), interstitialLoads + 1);
    EXPECT_EQ(Loads("com.applovin.mediation.ads.MaxRewardedAd"), rewardedLoads) << "AutoLoad off: no reload";
    // The retry brings no callback of its own and the earlier ones are used up, so the number of
    // answers stays at two.
    EXPECT_EQ(answers.Get().size(), 2u);
}

TEST_F(AdsModuleThreads, ConfigurationLookups) {
    // The module is not started in this test; the lookups work from the configuration alone.
    EXPECT_THAT(module.GetAdCategories(AdType::BannerView), ElementsAre(AdCategory::Banner));
    // A type that no unit has gives an empty list, whereas the lookup of a single unit throws.
    EXPECT_TRUE(module.GetAdCategories(static_cast<AdType>(5)).empty());
    auto unit = module.GetAdUnitConfig(AdCategory::Interstitial);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->AdType, AdType::Interstitial);
    // The module is not told of the change, yet the next lookups answer from the new list, so they
    // do not rely on a copy made earlier.
    UseUnits({Unit("Banner", AdType::BannerView)});
    EXPECT_THROW(module.GetAdUnitConfig(AdCategory::Interstitial), engine::ArgumentException);
    EXPECT_THROW(module.GetBannerViewSize(AdCategory::Interstitial), engine::ArgumentException);
    EXPECT_TRUE(module.GetAdCategories(AdType::RewardBasedVideo).empty());
}

TEST_F(AdsModuleThreads, AUnitNamingNoCategoryStopsStartUpAtThatUnit) {
    // The bad name stands between two good ones. The banner before it is created, the interstitial
    // after it is not, and the error names index 1.
    UseUnits({Unit("Banner", AdType::BannerView), Unit(" Bogus ", AdType::Interstitial), Unit("Interstitial", AdType::Interstitial)});
    try {
        module.OnInitialize();
        FAIL() << "no error";
    } catch (const engine::DataFileException& e) {
        EXPECT_EQ(e.Field(), "MAXAds.Android.AdUnitList[1].Category");
    }
    // The SDK's start-up is still completed, to show that no load was left in the queue to run
    // then.
    CompleteSdkStart();
    Settle();
    EXPECT_EQ(android->Objects("com.applovin.mediation.ads.MaxAdView").size(), 1u);
    EXPECT_TRUE(android->Objects("com.applovin.mediation.ads.MaxInterstitialAd").empty());
    EXPECT_TRUE(android->CallsTo("loadAd").empty()) << "the auto-load step is not queued";
}

TEST_F(AdsModuleThreads, CallbacksMayCallTheModuleAndEventsMayArriveFromManyThreads) {
    Start();
    // A load callback that loads again: it runs outside the module's lock.
    std::atomic<int> reloads{0};
    // The function passes itself on from inside its own callback, so a plain lock held during the
    // answer would hang here. The count stops it: 49 answers load again and the 50th does not. It
    // is captured by reference and must outlive the last event.
    std::function<void(AdCategory, bool)> again = [&](AdCategory c, bool) {
        if (++reloads < 50) module.LoadInterstitialAd(c, again);
    };
    module.LoadInterstitialAd(AdCategory::Interstitial, again);
    // Both listeners are fetched before the threads start, so the threads do nothing but fire
    // events.
    JavaObject interstitial = Interstitial();
    JavaObject banner = Banner();
    std::vector<std::thread> sdk;
    for (int t = 0; t < 4; ++t)
        sdk.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                android->FireProxy(t % 2 ? interstitial : banner, "onAdLoaded", {JavaValue{}});
                android->FireProxy(banner, "onAdClicked", {JavaValue{}});
            }
        });
    // Banner loads from the test thread run alongside the events, replacing or answering stored
    // callbacks while these arrive.
    for (int i = 0; i < 50; ++i) module.LoadBannerAd(AdCategory::Banner, [](AdCategory, bool) {});
    for (auto& t : sdk) t.join();
    // Two threads may fire while one reload is still being stored, so some of their events can
    // find no callback. The rest are made up here, with a limit of 1000 so that a lost callback
    // fails the test instead of hanging it.
    for (int i = 0; reloads < 50 && i < 1000; ++i) android->FireProxy(interstitial, "onAdLoaded", {JavaValue{}});
    EXPECT_EQ(reloads, 50);
    // Threads 0 and 2 fire the banner's loaded event 50 times each, which makes 100; none may be
    // lost.
    EXPECT_EQ(parents.bannerLoaded, 100);
}

class InertAdsModule : public AndroidModulesTest {
protected:
    InertAdsModule() {
        UseUnits({Unit("Banner", AdType::BannerView), Unit("Interstitial", AdType::Interstitial)});
        // The inert initializer lets the module start without the simulated SDK; a test that needs
        // a pending start-up resets it again.
        MAXAdsInitializerTesting::Reset(std::make_shared<MAXAdsInitializerPlugin_Stub>());
    }
    std::shared_ptr<MAXAdsPlugin_Stub> stub = std::make_shared<MAXAdsPlugin_Stub>();
    MAXAdsModule module{stub};
    Answers answers;
};

TEST_F(InertAdsModule, FullScreenLoadsFailInsideTheCallAndAutoLoadUnitsAreTriedEveryThreeSeconds) {
    int failures = 0;
    auto parent = std::make_shared<AdListener>();
    parent->OnAdFailedToLoad.Subscribe([&](AdCategory c, const std::string&) {
        if (c == AdCategory::Interstitial) ++failures;
    });
    module.SetInterstitialAdListener(parent);
    module.OnInitialize(); // the auto-load fails at once and schedules the first retry
    EXPECT_EQ(failures, 1);
    module.LoadInterstitialAd(AdCategory::Interstitial, answers.Load("inert"));
    EXPECT_THAT(answers.Get(), ElementsAre("inert false"));
    EXPECT_EQ(failures, 2);
    // These are 3.1 s, enough for one retry of each of the two failures so far. Both fail again,
    // which gives 4, and their own retries are not due until about 6 s.
    for (int i = 0; i < 31; ++i) Frame(0.1f);
    EXPECT_EQ(failures, 4) << "each failure is tried again after 3 s";
}

TEST_F(InertAdsModule, ABannerLoadFailsWhenItsDeferredCallRuns) {
    // Replaces the inert initializer of the fixture, so the banner's load is deferred and its
    // failure can be seen to come later, when CompleteSdkStart and the frames let it run.
    MAXAdsInitializerTesting::Reset(); // the SDK's start-up is still to come
    module.OnInitialize();
    module.LoadBannerAd(AdCategory::Banner, answers.Load("banner"));
    EXPECT_TRUE(answers.Get().empty());
    CompleteSdkStart();
    Settle();
    EXPECT_THAT(answers.Get(), ElementsAre("banner false"));
    EXPECT_EQ(module.GetBannerViewSize(AdCategory::Banner), (BannerViewSize{0, 0}));
}

} // namespace
} // namespace android_modules_tests
