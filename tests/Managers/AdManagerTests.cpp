/*
 * Tests the ads manager over a recording back end, with a clock and configuration that the test
 * controls. Requests go through the manager to the module, which notes them and holds loads and
 * full-screen shows open until the test finishes them. Answers then travel back through the
 * manager to the test's callbacks. The consent decision starts the module, so creating the manager
 * and deciding consent are separate steps and their order selects the case: banner commands made
 * in between are held back, full-screen requests fail.
 */
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/TestWav.h"
#include "Engine/Core/SceneObject.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Config/AudioConfig.h"
#include "Managers/Audio/AudioManager.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "ServiceKitTest.h"
#include "Managers/Ads/AdManagerTesting.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Framework/ManagerBaseTesting.h"

namespace ad_manager_tests {

using Torvask::AdCategory;
using Torvask::AdManager;
using Torvask::AdType;
using Torvask::BannerAdPosition;

std::string Name(AdCategory c) { return std::string(Torvask::AdCategoryName(c)); }

/// An ad back end that records every call and holds full-screen shows open until the test ends them.
/// It keeps one load callback per kind and category: a newer load with a callback replaces a
/// waiting one without a word.
class RecordingAdModule : public Torvask::AdModule {
public:
    void LoadBannerAd(AdCategory c, Torvask::AdCallback callback) override {
        Record("LoadBannerAd " + Name(c));
        // A load without a callback is still recorded but leaves a waiting callback in place. The
        // replacement tests depend on this.
        if (callback) loads[{AdType::BannerView, c}] = std::move(callback);
    }
    void ShowBannerAd(AdCategory c) override { Record("ShowBannerAd " + Name(c)); }
    void HideBannerAd(AdCategory c) override { Record("HideBannerAd " + Name(c)); }
    void ShowBannerBack(AdCategory c, engine::Color color) override {
        Record("ShowBannerBack " + Name(c) + (color == engine::Color::white() ? " white" : " other"));
    }
    void HideBannerBack(AdCategory c) override { Record("HideBannerBack " + Name(c)); }
    // The hub is kept so that a test can raise ad events on it as the SDK would.
    void SetBannerAdListener(std::shared_ptr<Torvask::AdListener> hub) override {
        Record("SetBannerAdListener");
        banner = std::move(hub);
    }
    void SetBannerAdPosition(AdCategory c, BannerAdPosition p) override {
        Record("SetBannerAdPosition " + Name(c) + " " + std::to_string(static_cast<int>(p)));
    }
    void SetBannerAdPosition(AdCategory c, int x, int y) override {
        Record("SetBannerAdPosition " + Name(c) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void LoadInterstitialAd(AdCategory c, Torvask::AdCallback callback) override {
        Record("LoadInterstitialAd " + Name(c));
        if (callback) loads[{AdType::Interstitial, c}] = std::move(callback);
    }
    void ShowInterstitialAd(AdCategory c, Torvask::AdCallback callback) override {
        Record("ShowInterstitialAd " + Name(c));
        // An ad that is not ready is refused before this call returns, while a ready one stays on
        // show until Close. The callback is called unchecked: tests that pass none to the manager
        // still end their ads through Close, so the manager has to hand over one of its own.
        if (!ready) callback(c, false);
        else open = [c, callback] { callback(c, true); };
    }
    void SetInterstitialAdListener(std::shared_ptr<Torvask::AdListener> hub) override {
        Record("SetInterstitialAdListener");
        interstitial = std::move(hub);
    }
    bool IsInterstitialAdLoaded(AdCategory) override { return ready; }
    void LoadRewardBasedVideoAd(AdCategory c, Torvask::AdCallback callback) override {
        Record("LoadRewardBasedVideoAd " + Name(c));
        if (callback) loads[{AdType::RewardBasedVideo, c}] = std::move(callback);
    }
    void ShowRewardBasedVideoAd(AdCategory c, Torvask::VideoAdCallback callback) override {
        Record("ShowRewardBasedVideoAd " + Name(c));
        if (!ready) callback(c, false, false);
        else open = [c, callback] { callback(c, true, true); };
    }
    void SetRewardBasedVideoAdListener(std::shared_ptr<Torvask::VideoAdListener> hub) override {
        Record("SetRewardBasedVideoAdListener");
        video = std::move(hub);
    }
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return ready; }
    Torvask::BannerViewSize GetBannerViewSize(AdCategory) override { return {320, 50}; }
    std::shared_ptr<const Torvask::AppConfig::AdUnitConfig> GetAdUnitConfig(AdCategory c) override {
        // The switch makes the lookup fail with an exception, which is a different case from a
        // category without a unit, where the answer is null.
        if (failUnitLookup) throw std::out_of_range("no unit for " + Name(c));
        auto it = units.find(c);
        return it == units.end() ? nullptr : it->second;
    }
    std::vector<AdCategory> GetAdCategories(AdType type) override {
        // Banner is the only category listed, and only for the banner kind, so disabling all
        // banners hides exactly one.
        return type == AdType::BannerView ? std::vector<AdCategory>{AdCategory::Banner} : std::vector<AdCategory>{};
    }
    void OnInitialize() override { Record("OnInitialize"); }
    void SetPrivacyStatus(bool status) override { Record(std::string("SetPrivacyStatus ") + (status ? "true" : "false")); }

    /// Ends the waiting load of `type` and `c` with `success`, as the SDK would.
    void FinishLoad(AdType type, AdCategory c, bool success) {
        // The callback is taken out and its entry erased before it is called, so a callback that
        // starts a new load does not have its own entry wiped. If nothing is waiting, the lookup
        // yields an empty callback and nothing is called.
        auto callback = std::move(loads[{type, c}]);
        loads.erase({type, c});
        if (callback) callback(c, success);
    }
    /// Ends the full-screen ad on show.
    void Close() {
        // The slot is emptied before the call, so the callback may put another ad on show. An ad
        // must be open: calling an empty function throws.
        auto close = std::move(open);
        open = nullptr;
        close();
    }
    void Record(std::string call) { calls.push_back(std::move(call)); }

    std::vector<std::string> calls;
    // Decides whether shows succeed and what the loaded queries answer.
    bool ready = true;
    bool failUnitLookup = false;
    std::map<AdCategory, std::shared_ptr<const Torvask::AppConfig::AdUnitConfig>> units;
    // The key joins kind and category, because the same category can have loads of different kinds
    // waiting at once.
    std::map<std::pair<AdType, AdCategory>, Torvask::AdCallback> loads;
    // Holds the end of the ad on show, and is empty when there is none.
    std::function<void()> open;
    std::shared_ptr<Torvask::AdListener> banner, interstitial;
    std::shared_ptr<Torvask::VideoAdListener> video;
};

class AdManagerTest : public kit_testing::ServiceKitTest {
protected:
    // The test clock counts in steps of which ten million make a second.
    static constexpr std::int64_t kSecond = 10'000'000;

    // The managers are process-wide, so those of an earlier test are dropped before this one sets
    // its clock and configuration.
    AdManagerTest() {
        Torvask::ManagerBaseTesting::Reset<AdManager>();
        Torvask::ManagerBaseTesting::Reset<Torvask::AudioManager>();
        Torvask::ManagerBaseTesting::Reset<Torvask::AnalyticsManager>();
        Torvask::AdManagerTesting::SetClock([this] { return now; });
        UseConfig(0);
    }
    // The clock function captures this fixture, so it has to be removed before the fixture is
    // gone.
    ~AdManagerTest() override {
        Torvask::AdManagerTesting::SetClock(nullptr);
        Torvask::ManagerBaseTesting::Reset<AdManager>();
        Torvask::ManagerBaseTesting::Reset<Torvask::AudioManager>();
        Torvask::ManagerBaseTesting::Reset<Torvask::AnalyticsManager>();
    }
    // Replaces the whole application configuration, so settings from an earlier call do not carry
    // over. Tests call it before Start.
    void UseConfig(int intervalSeconds, bool audioMute = true, bool updateOnVideo = true) {
        auto config = std::make_shared<Torvask::AppConfig>();
        config->PrivacySetting.GDPREnabled = false; // the decision comes when Decide() runs the gate
        config->AdManager.InterstitialAdIntervalTimeSec = intervalSeconds;
        config->AdManager.AudioMute = audioMute;
        config->AdManager.UpdateIntervalWhenPlayingVideoAd = updateOnVideo;
        Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
    }
    // Creates the manager without deciding consent, so the module exists but stays unstarted
    // unless Decide ran earlier. It sets the module pointer but not the ads pointer; tests that
    // use InterstitialAt must store the result there themselves.
    AdManager& Create() {
        auto& ads = *AdManager::Initialize<RecordingAdModule>();
        module = Torvask::ManagerModuleCache::GetModule<RecordingAdModule>();
        return ads;
    }
    /// Starts the ads manager with consent already known.
    AdManager& Start() {
        // Consent is decided first, so the module is already started when Create returns and
        // requests go straight to it.
        Decide();
        return Create();
    }
    static void Decide() { Torvask::GDPRConsentManager::Initialize(); }
    /// Starts the audio manager playing one track on the silent back end.
    engine::AudioSource& PlayMusic() {
        // The silent back end lets sources play without a sound device. It is opened before the
        // audio manager starts and the track is played.
        engine::AudioSystem::OpenSilent();
        auto audio = std::make_shared<Torvask::AudioConfig>();
        audio->BGM.AudioList = {test_wav::Clip(5.0f, "music")};
        Torvask::ConfigAssetTesting::Reset<Torvask::AudioConfig>(audio);
        Torvask::AudioManager::Initialize()->PlayBGM(static_cast<Torvask::Audio::BGM>(0));
        // The first audio source on the manager's object is the one that carries the music. The
        // check after it makes sure that a later pause is a real change.
        auto& music = *runtime->persistentScene().FindRoot("~AudioManager")->GetComponents<engine::AudioSource>()[0];
        EXPECT_TRUE(music.isPlaying());
        return music;
    }
    /// Asks for an interstitial at `seconds` after the start; true when the module got it.
    bool InterstitialAt(std::int64_t seconds) {
        // Moving the clock is a lasting effect: it stays at this time until the test changes it
        // again.
        now = start + seconds * kSecond;
        auto refused = std::make_shared<bool>(false); // the module may answer after this returns
        const auto before = module->calls.size();
        ads->ShowInterstitial(AdCategory::Interstitial, [refused](AdCategory, bool ok) { *refused = !ok; });
        // Both halves are needed. A request held back by the interval never reaches the module, so
        // the call count stays the same; one that reaches a module that is not ready adds a call
        // but is refused at once. An ad left open counts as accepted.
        return module->calls.size() > before && !*refused;
    }

    // The clock starts at 1000 seconds and not at zero. An interval wrongly counted from zero
    // would have run out long ago, and a request ten seconds after the start would get through.
    std::int64_t start = 1000 * kSecond;
    std::int64_t now = start;
    // Not owned by the fixture: it points at the module held by the module cache and is null until
    // Create has run.
    RecordingAdModule* module = nullptr;
    AdManager* ads = nullptr;
};

// The commands are given as background, position, show but replayed as show, background, position.
// The replay follows the manager's own order and not that of the calls.
TEST_F(AdManagerTest, BannerCommandsBeforeConsentAreReplayedInTheirFixedOrderAtTheStart) {
    auto& manager = Create();
    manager.ShowBannerBack(AdCategory::Banner, engine::Color::white());
    manager.SetBannerAdPosition(AdCategory::Banner, BannerAdPosition::Bottom);
    manager.ShowBannerAd(AdCategory::Banner);
    EXPECT_TRUE(module->calls.empty());
    // The module is on the callback list from its creation, while the manager joins behind it only
    // when consent starts the module.
    EXPECT_EQ(Torvask::ManagersBehaviour::callbackObjects(), std::vector<Torvask::CallbackObject*>{module});

    Decide();

    // The listeners are set before the replay, so events caused by a replayed command find their
    // hub. The privacy status comes last in the start.
    EXPECT_EQ(module->calls, (std::vector<std::string>{"OnInitialize", "SetBannerAdListener", "SetInterstitialAdListener",
                                                       "SetRewardBasedVideoAdListener", "ShowBannerAd Banner",
                                                       "ShowBannerBack Banner white", "SetBannerAdPosition Banner 1",
                                                       "SetPrivacyStatus true"}));
    EXPECT_EQ(Torvask::ManagersBehaviour::callbackObjects(),
              (std::vector<Torvask::CallbackObject*>{module, &manager}));
    module->calls.clear();
    manager.ShowBannerAd(AdCategory::Banner); // straight to the module now, nothing replayed again
    EXPECT_EQ(module->calls, std::vector<std::string>{"ShowBannerAd Banner"});
}

// Later commands overwrite earlier ones for the same category: show then hide leaves nothing to
// replay, not even the hide, and likewise for the background. The coordinates 10,20 take the place
// of the Top position.
TEST_F(AdManagerTest, OnlyTheLastRecordedStateOfABannerIsReplayed) {
    auto& manager = Create();
    manager.ShowBannerAd(AdCategory::Banner);
    manager.HideBannerAd(AdCategory::Banner);
    manager.SetBannerAdPosition(AdCategory::Interstitial, BannerAdPosition::Top);
    manager.SetBannerAdPosition(AdCategory::Interstitial, 10, 20);
    manager.ShowBannerBack(AdCategory::Interstitial, engine::Color::red());
    manager.HideBannerBack(AdCategory::Interstitial);
    Decide();

    // The first four calls are the initialisation and the three listener registrations, which do
    // not matter here.
    EXPECT_EQ(std::vector<std::string>(module->calls.begin() + 4, module->calls.end()),
              (std::vector<std::string>{"SetBannerAdPosition Interstitial 10,20", "SetPrivacyStatus true"}));
}

// Covers the three ways a banner load can end: replaced while waiting for the start, finished by
// the module, or refused because banners are disabled.
TEST_F(AdManagerTest, EveryBannerLoadCallbackIsAnsweredOnce) {
    auto& manager = Create();
    std::vector<std::string> answers;
    auto answer = [&](const std::string& who) {
        return [&answers, who](AdCategory, bool ok) { answers.push_back(who + (ok ? " ok" : " failed")); };
    };
    manager.LoadBannerAd(AdCategory::Banner, answer("first"));
    manager.LoadBannerAd(AdCategory::Banner, answer("second")); // replaces the first, which fails at once
    EXPECT_EQ(answers, std::vector<std::string>{"first failed"});

    Decide();
    ASSERT_TRUE(module->loads.count({AdType::BannerView, AdCategory::Banner})); // the second was handed on at the start
    module->FinishLoad(AdType::BannerView, AdCategory::Banner, true);

    // Disabling comes after the second load has finished, so its success is already noted and
    // cannot be mixed up with the refusal that follows.
    manager.DisableAds(std::vector<AdType>{AdType::BannerView});
    manager.LoadBannerAd(AdCategory::Banner, answer("while disabled"));
    EXPECT_EQ(answers, (std::vector<std::string>{"first failed", "second ok", "while disabled failed"}));
}

// The module drops a replaced callback silently, so the manager itself has to answer it. The same
// sequence runs for all three kinds of load.
TEST_F(AdManagerTest, ALoadReplacedInsideTheStartedModuleIsAnsweredFalseAtOnce) {
    ads = &Start();
    struct Case {
        AdType type;
        AdCategory category;
        std::function<void(Torvask::AdCallback)> load;
    };
    const Case cases[] = {
        {AdType::BannerView, AdCategory::Banner, [&](Torvask::AdCallback c) { ads->LoadBannerAd(AdCategory::Banner, c); }},
        {AdType::Interstitial, AdCategory::Interstitial,
         [&](Torvask::AdCallback c) { ads->LoadInterstitialAd(AdCategory::Interstitial, c); }},
        {AdType::RewardBasedVideo, AdCategory::Interstitial,
         [&](Torvask::AdCallback c) { ads->LoadRewardBasedVideoAd(AdCategory::Interstitial, c); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::vector<std::string> answers;
        auto answer = [&answers](const std::string& who) {
            return [&answers, who](AdCategory, bool ok) { answers.push_back(who + (ok ? " ok" : " failed")); };
        };
        // The first load is answered false as soon as the second arrives, before the module
        // finishes anything.
        c.load(answer("first"));
        c.load(answer("second")); // the module keeps only this one
        EXPECT_EQ(answers, std::vector<std::string>{"first failed"});
        c.load({}); // without a callback: the second stays waiting
        module->FinishLoad(c.type, c.category, true);
        // The list is not checked until the end, so a stray second answer to the second load would
        // appear as an extra entry.
        c.load(answer("third")); // the second was answered already: nothing more for it
        module->FinishLoad(c.type, c.category, false);
        EXPECT_EQ(answers, (std::vector<std::string>{"first failed", "second ok", "third failed"}));
    }
}

// The opposite kind of module: one that still answers a callback after it was replaced. The
// manager has already answered it false, and the late success must not give a second answer.
TEST_F(AdManagerTest, AModuleThatAnswersAReplacedLoadLateStillAnswersItOnce) {
    ads = &Start();
    std::vector<std::string> answers;
    ads->LoadInterstitialAd(AdCategory::Interstitial, [&](AdCategory, bool ok) { answers.push_back(ok ? "a ok" : "a failed"); });
    // A copy is taken now because the next load overwrites the module's stored callback.
    Torvask::AdCallback kept = module->loads[{AdType::Interstitial, AdCategory::Interstitial}];
    ads->LoadInterstitialAd(AdCategory::Interstitial, [&](AdCategory, bool ok) { answers.push_back(ok ? "b ok" : "b failed"); });
    kept(AdCategory::Interstitial, true); // a module that kept both answers the first one too
    module->FinishLoad(AdType::Interstitial, AdCategory::Interstitial, true);
    EXPECT_EQ(answers, (std::vector<std::string>{"a failed", "b ok"}));
}

// Unlike banner commands, full-screen requests are not held back for the start: an ad that
// appeared long after it was asked for would come at the wrong moment.
TEST_F(AdManagerTest, FullScreenRequestsBeforeTheStartFailAtOnceAndAreNotRecorded) {
    auto& manager = Create();
    std::vector<std::string> answers;
    manager.ShowInterstitial(AdCategory::Interstitial, [&](AdCategory, bool ok) { answers.push_back(ok ? "ok" : "no"); });
    manager.LoadInterstitialAd(AdCategory::Interstitial, [&](AdCategory, bool ok) { answers.push_back(ok ? "ok" : "no"); });
    manager.ShowRewardBasedVideoAd(AdCategory::Banner, [&](AdCategory, bool ok, bool rewarded) {
        answers.push_back(ok || rewarded ? "ok" : "no");
    });
    EXPECT_FALSE(manager.IsInterstitialAdLoaded(AdCategory::Interstitial));
    EXPECT_EQ(manager.GetAdUnitConfig(AdCategory::Banner), nullptr);

    Decide();

    EXPECT_EQ(answers, (std::vector<std::string>{"no", "no", "no"}));
    EXPECT_EQ(module->calls.back(), "SetPrivacyStatus true");
    // Five calls are the bare start: initialisation, three listeners and the privacy status. A
    // recorded request would make it six.
    EXPECT_EQ(module->calls.size(), 5u);
}

// With an interval of 30 seconds, 10 is too early and 31 is late enough. The ad ends at 60, so 80
// is only 20 seconds on and is refused, while 91 is 31 seconds on and passes. Counted from the
// moment the ad was shown, 80 would have passed too.
TEST_F(AdManagerTest, TheInterstitialIntervalCountsFromTheStartAndFromEachAdsEnd) {
    UseConfig(30);
    ads = &Start();

    EXPECT_FALSE(InterstitialAt(10));
    EXPECT_TRUE(InterstitialAt(31));
    // The clock moves before the ad closes, because the manager takes the time of the end from it.
    now = start + 60 * kSecond;
    module->Close();
    EXPECT_FALSE(InterstitialAt(80));
    EXPECT_TRUE(InterstitialAt(91));
}

// A failed show counts as an ad's end. The refusal at 31 restarts the interval, so 60 is 29
// seconds later and too early, while 62 is 31 seconds later and passes.
TEST_F(AdManagerTest, AnAdThatWasNotReadyRestartsTheIntervalAndResumesTheMusic) {
    UseConfig(30);
    ads = &Start();
    auto& music = PlayMusic();
    module->ready = false;

    EXPECT_FALSE(InterstitialAt(31)); // reaches the module, which answers false at once
    // Shows that the refusal came from the module; one caused by the interval would have left no
    // call here.
    EXPECT_EQ(module->calls.back(), "ShowInterstitialAd Interstitial");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(InterstitialAt(60));
    module->ready = true;
    EXPECT_TRUE(InterstitialAt(62));
}

// The music stops during an ad only when the setting is on, and plays after the close in both
// rounds. Interstitials and rewarded videos must behave alike, and an interval of 0 keeps waiting
// times out of it.
TEST_F(AdManagerTest, TheMusicPausesForTheLengthOfAFullScreenAdWhenAudioMuteIsSet) {
    for (bool audioMute : {true, false}) {
        SCOPED_TRACE(audioMute);
        UseConfig(0, audioMute);
        ads = &Start();
        auto& music = PlayMusic();

        ads->ShowInterstitial(AdCategory::Interstitial);
        EXPECT_EQ(music.isPlaying(), !audioMute);
        module->Close();
        EXPECT_TRUE(music.isPlaying());

        ads->ShowRewardBasedVideoAd(AdCategory::Banner);
        EXPECT_EQ(music.isPlaying(), !audioMute);
        module->Close();
        EXPECT_TRUE(music.isPlaying());
        // The next round starts its own music and looks the object up by the same name, so the old
        // one has to be gone by then. The frame gives the destruction time to finish.
        engine::Object::Destroy(runtime->persistentScene().FindRoot("~AudioManager"));
        Frame();
    }
}

// The video ends at 20 seconds. If that restarts the 30-second interval, a request at 31 comes
// just 11 seconds later and is refused; if not, 31 seconds have passed since the start and it goes
// through.
TEST_F(AdManagerTest, ARewardedVideoRestartsTheIntervalOnlyWhenConfiguredTo) {
    for (bool updateOnVideo : {false, true}) {
        SCOPED_TRACE(updateOnVideo);
        UseConfig(30, true, updateOnVideo);
        ads = &Start();
        bool rewarded = false;
        now = start + 20 * kSecond;
        ads->ShowRewardBasedVideoAd(AdCategory::Banner, [&](AdCategory, bool ok, bool reward) { rewarded = ok && reward; });
        module->Close();
        EXPECT_TRUE(rewarded);
        EXPECT_EQ(InterstitialAt(31), !updateOnVideo);
        // In the round where the interstitial was accepted it is still open. It is dropped without
        // an answer, so the next round begins with nothing on show.
        module->open = nullptr;
    }
}

// Disabling hides the banner at once, and requests made meanwhile are lost rather than saved for
// later. Enabling therefore sends nothing to the module, and the banner stays hidden until it is
// asked for again.
TEST_F(AdManagerTest, DisablingBannersHidesThemAndEnablingLeavesThemHidden) {
    ads = &Start();
    module->calls.clear();

    ads->DisableAds(std::vector<AdType>{AdType::BannerView});
    ads->ShowBannerAd(AdCategory::Banner);
    ads->ShowBannerBack(AdCategory::Banner, engine::Color::red());
    ads->ShowBannerBack(AdCategory::Banner); // the refused colour was not remembered
    ads->EnableAds(std::vector<AdType>{AdType::BannerView});
    // Without a colour the background comes out white. Red would mean that the refused request had
    // still changed the remembered colour.
    ads->ShowBannerBack(AdCategory::Banner);

    EXPECT_EQ(module->calls, (std::vector<std::string>{"HideBannerAd Banner", "ShowBannerBack Banner white"}));
}

// Disabling by category has to look up the kind of each unit, since only a banner can be hidden.
// This is why the module is given unit records first.
TEST_F(AdManagerTest, DisabledCategoriesFailTheirRequestsAndHideOnlyBanners) {
    ads = &Start();
    auto bannerUnit = std::make_shared<Torvask::AppConfig::AdUnitConfig>();
    auto interstitialUnit = std::make_shared<Torvask::AppConfig::AdUnitConfig>();
    interstitialUnit->AdType = AdType::Interstitial;
    module->units = {{AdCategory::Banner, bannerUnit}, {AdCategory::Interstitial, interstitialUnit}};
    module->calls.clear();

    ads->DisableAds(std::vector<AdCategory>{AdCategory::Interstitial, AdCategory::Banner});
    std::vector<bool> answers;
    ads->LoadInterstitialAd(AdCategory::Interstitial, [&](AdCategory, bool ok) { answers.push_back(ok); });
    ads->ShowInterstitial(AdCategory::Interstitial, [&](AdCategory, bool ok) { answers.push_back(ok); });

    // The single entry covers both claims: the interstitial category caused no hide, and its load
    // and show were refused before they reached the module.
    EXPECT_EQ(module->calls, std::vector<std::string>{"HideBannerAd Banner"});
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));

    ads->EnableAds(std::vector<AdCategory>{AdCategory::Interstitial});
    ads->LoadInterstitialAd(AdCategory::Interstitial);
    EXPECT_EQ(module->calls.back(), "LoadInterstitialAd Interstitial");
}

// The list is worked through in order and is not undone on failure. Banner is already disabled
// when its lookup throws, and Interstitial, which comes after it, is never reached.
TEST_F(AdManagerTest, AFailedUnitLookupWhileDisablingReachesTheCallerAndStopsThere) {
    ads = &Start();
    module->failUnitLookup = true;
    module->calls.clear();

    EXPECT_THROW(ads->DisableAds(std::vector<AdCategory>{AdCategory::Banner, AdCategory::Interstitial}), std::out_of_range);

    module->failUnitLookup = false;
    ads->LoadInterstitialAd(AdCategory::Interstitial); // never got disabled
    EXPECT_EQ(module->calls, std::vector<std::string>{"LoadInterstitialAd Interstitial"});
    // Becomes true only when the load is answered false, which shows that Banner stayed disabled
    // despite the exception.
    bool answered = false;
    ads->LoadBannerAd(AdCategory::Banner, [&](AdCategory, bool ok) { answered = !ok; });
    EXPECT_TRUE(answered);
}

// Ad events reach the manager through the hubs it gave the module. With no analytics manager to
// report to, they must end there without an exception or a log entry.
TEST_F(AdManagerTest, AdOpeningsAndClicksWithoutAnAnalyticsManagerLogNothing) {
    ads = &Start();
    ASSERT_EQ(Torvask::AnalyticsManager::Instance(), nullptr);
    log.Clear();
    EXPECT_NO_THROW(module->banner->InvokeAdOpening(AdCategory::Banner));
    EXPECT_NO_THROW(module->interstitial->InvokeAdOpening(AdCategory::Interstitial));
    EXPECT_NO_THROW(module->video->InvokeAdLeavingApplication(AdCategory::Banner));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(ads->GetBannerViewSize(AdCategory::Banner), (Torvask::BannerViewSize{320, 50}));
}

// The configuration names a consent module class that does not exist, so consent cannot be
// granted. It replaces the one from the fixture, which had switched the privacy setting off.
TEST_F(AdManagerTest, ARefusedConsentStillStartsTheModuleWithPrivacyOff) {
    auto config = std::make_shared<Torvask::AppConfig>();
    config->PrivacySetting.GDPRConsentModuleClass = "Torvask.NoConsentModuleHere";
    Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
    Decide();
    Create();

    // A refusal changes the status passed on but not the start itself: initialisation still comes
    // first and the privacy status last.
    EXPECT_EQ(module->calls.front(), "OnInitialize");
    EXPECT_EQ(module->calls.back(), "SetPrivacyStatus false");
}

} // namespace ad_manager_tests
