/*
 * Drives the tracking manager from start-up through the consent decision to a reported conversion,
 * and checks by text journals what the modules and analytics were told and in which order.
 * Initialize takes module types, so the tests hold no module object; the recording modules
 * therefore keep their journal and callback in statics, which the fixture clears around each test.
 * The usual path is consent.Start, Initialize, consent.Decide, then a conversion made by calling
 * the kept callback by hand. StartDecided replaces the first and third steps where the decision
 * must already be known.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Ads/AdManager.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Ads/DummyAdModule.h"
#include "Managers/Analytics/DummyAnalyticsModule.h"
#include "Managers/Tracking/DummyTrackingModule.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Managers/Tracking/TrackingManager.h"
#include "RecordingAnalyticsModule.h"
#include "ScriptedConsent.h"
#include "ServiceKitTest.h"
#include "Managers/Framework/ManagerBaseTesting.h"

using Torvask::AnalyticsManager;
using Torvask::TrackingManager;
using kit_testing::RecordingAnalyticsModule;

namespace tracking_tests {

using Calls = std::vector<std::string>;

/// Records what it is told and keeps the conversion callback; `reportOnConnect` is reported as a
/// conversion at once when the callback arrives.
class RecordingTrackingModule : public Torvask::TrackingModule {
public:
    // One list serves this class and its subclass, so entries of T and U show their order relative
    // to each other. The callback is shared as well: with two modules it is the one handed over
    // last.
    static inline Calls journal;
    static inline ConversionCallback callback;
    static inline std::string reportOnConnect;
    static void Reset() {
        journal.clear();
        callback = nullptr;
        reportOnConnect.clear();
    }

    // The callback is stored before it is used. With reportOnConnect set, the conversion happens
    // inside this call, while the manager is still connecting its modules.
    void SetOnConversion(ConversionCallback onConversion) override {
        journal.push_back(tag() + ":SetOnConversion");
        callback = std::move(onConversion);
        if (!reportOnConnect.empty()) callback(reportOnConnect);
    }
    void OnInitialize() override { journal.push_back(tag() + ":OnInitialize"); }
    void SetPrivacyStatus(bool status) override { journal.push_back(tag() + ":SetPrivacyStatus(" + (status ? "true" : "false") + ")"); }

protected:
    virtual std::string tag() const { return "T"; }
};
class SecondTrackingModule : public RecordingTrackingModule {
    std::string tag() const override { return "U"; }
};

// Stand-ins named as the game's modules, for the order in which start-up registers with the host.
class AdjustModule : public Torvask::DummyTrackingModule {};
class FirebaseAnalyticsModule : public Torvask::DummyAnalyticsModule {};
class MAXAdsModule : public Torvask::DummyAdModule {};

// Forget runs in the constructor against leftovers of earlier tests, and in the destructor while
// the consent member and the base fixture still exist, since a destructor body runs before both
// are destroyed.
class TrackingManagerTest : public kit_testing::ServiceKitTest {
protected:
    TrackingManagerTest() { Forget(); }
    ~TrackingManagerTest() override { Forget(); }
    static void Forget() {
        Torvask::ManagerBaseTesting::Reset<TrackingManager>();
        Torvask::ManagerBaseTesting::Reset<AnalyticsManager>();
        Torvask::ManagerBaseTesting::Reset<Torvask::AdManager>();
        RecordingTrackingModule::Reset();
        RecordingAnalyticsModule::Reset();
    }
    // Has to run before analytics is initialized. The tests that compare the whole analytics list
    // call it first; the handler test below does without it and compares with a count taken
    // beforehand.
    void SecondLaunch() { runtime->prefs().SetStringValue(AnalyticsManager::InstallVersionKey, "0.9.0"); }
    static Calls AnalyticsCalls() { return RecordingAnalyticsModule::Delivered(); }

    kit_testing::ScriptedConsent consent;
};

TEST_F(TrackingManagerTest, StartUpRegistersModulesAndManagersWithTheHostInOrder) {
    consent.Start();
    TrackingManager::Initialize<AdjustModule>();
    AnalyticsManager::Initialize<FirebaseAnalyticsModule>();
    Torvask::AdManager::Initialize<MAXAdsModule>();
    auto names = [] {
        Calls names;
        for (auto* object : Torvask::ManagersBehaviour::callbackObjects()) {
            auto name = object->ToString();
            // Keeps the text after the last dot. Without a dot rfind gives npos, and npos + 1
            // wraps to 0, so the whole name stays.
            names.push_back(name.substr(name.rfind('.') + 1));
        }
        return names;
    };
    // Each module stands before its manager, yet of the ads pair only the module is there:
    // AdManager joins as the sixth entry once consent is decided.
    EXPECT_EQ(names(), (Calls{"AdjustModule", "TrackingManager", "FirebaseAnalyticsModule", "AnalyticsManager", "MAXAdsModule"}));
    consent.Decide(true);
    EXPECT_EQ(names().back(), "AdManager");
    EXPECT_EQ(names().size(), 6u);
}

TEST_F(TrackingManagerTest, OnConsentModulesGetTheDecisionThenTheConversionCallback) {
    for (bool granted : {true, false}) {
        // Both decisions share one test, so each turn needs a clean start: without Forget the
        // second journal would open with the six entries of the first.
        ResetKit();
        Forget();
        consent.Start();
        TrackingManager::Initialize<RecordingTrackingModule, SecondTrackingModule>();
        EXPECT_EQ(RecordingTrackingModule::journal, (Calls{"T:OnInitialize", "U:OnInitialize"}));
        consent.Decide(granted);
        const std::string status = granted ? "true" : "false";
        // Both modules hear the decision before either gets the callback, and a refusal still
        // connects them.
        EXPECT_EQ(RecordingTrackingModule::journal,
                  (Calls{"T:OnInitialize", "U:OnInitialize", "T:SetPrivacyStatus(" + status + ")",
                         "U:SetPrivacyStatus(" + status + ")", "T:SetOnConversion", "U:SetOnConversion"}));
    }
}

TEST_F(TrackingManagerTest, AConversionBeforeAnalyticsHasConsentArrivesInItsFlush) {
    SecondLaunch();
    consent.Start();
    TrackingManager::Initialize<RecordingTrackingModule>();
    AnalyticsManager::Initialize<kit_testing::RecordingAnalyticsModule>();
    RecordingTrackingModule::reportOnConnect = "network-x"; // runs before analytics' own consent callback
    consent.Decide(true);
    // The conversion was made first but is listed second: analytics held it until it had its own
    // privacy status. The next conversion goes straight through.
    EXPECT_EQ(AnalyticsCalls(), (Calls{"A:SetPrivacyStatus(true)", "A:SetInstallSource(network-x)"}));
    RecordingTrackingModule::callback("network-y");
    EXPECT_EQ(AnalyticsCalls().back(), "A:SetInstallSource(network-y)");
}

TEST_F(TrackingManagerTest, TheModulesCallTheHandlersSubscribedWhenConsentWasKnown) {
    consent.Start();
    auto& tracking = *TrackingManager::Initialize<RecordingTrackingModule>();
    AnalyticsManager::Initialize<kit_testing::RecordingAnalyticsModule>();
    Calls seen;
    auto early = tracking.OnConversion.Subscribe([&](const std::string& v) { seen.push_back("early:" + v); });
    // Notes how many analytics calls exist at the moment it runs, which shows whether it came
    // before or after SetInstallSource.
    tracking.OnConversion.Subscribe([&](const std::string& v) {
        seen.push_back("second:" + v + " source-set:" + std::to_string(AnalyticsCalls().size()));
    });
    consent.Decide(true);
    // The handlers were fixed when the decision connected the modules, so this one is not called
    // and the removal below has no effect on the conversion.
    tracking.OnConversion.Subscribe([&](const std::string& v) { seen.push_back("late:" + v); });
    tracking.OnConversion.Unsubscribe(early); // the modules keep it
    // Had analytics been told first, the second handler would have noted before + 1.
    const auto before = AnalyticsCalls().size();
    RecordingTrackingModule::callback("net");
    EXPECT_EQ(seen, (Calls{"early:net", "second:net source-set:" + std::to_string(before)})); // before the install source
    EXPECT_EQ(AnalyticsCalls().back(), "A:SetInstallSource(net)");
}

TEST_F(TrackingManagerTest, WithoutAnalyticsAConversionIsDropped) {
    SecondLaunch();
    kit_testing::ScriptedConsent::StartDecided();
    auto& tracking = *TrackingManager::Initialize<RecordingTrackingModule>();
    // With consent already decided, Initialize connects the module at once. The test stops here if
    // it did not, as the next line calls the callback.
    ASSERT_TRUE(RecordingTrackingModule::callback);
    RecordingTrackingModule::callback("net"); // no analytics manager yet
    Calls seen;
    tracking.OnConversion.Subscribe([&](const std::string& v) { seen.push_back(v); }); // too late to be called

    AnalyticsManager::Initialize<RecordingAnalyticsModule>();
    Frames(3);
    EXPECT_EQ(AnalyticsCalls(), Calls{"A:SetPrivacyStatus(true)"}) << "the conversion was kept for later";
    // The callback handed out before analytics existed reaches it now, so the analytics manager is
    // looked up at the conversion and not when connecting.
    RecordingTrackingModule::callback("later");
    EXPECT_EQ(AnalyticsCalls(), (Calls{"A:SetPrivacyStatus(true)", "A:SetInstallSource(later)"}));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TrackingManagerTest, TheInertModuleNeverReportsAnInstallSource) {
    SecondLaunch();
    kit_testing::ScriptedConsent::StartDecided();
    TrackingManager::Initialize<Torvask::DummyTrackingModule>();
    AnalyticsManager::Initialize<kit_testing::RecordingAnalyticsModule>();
    // Ten frames leave room for work put off to a later frame; the list must still hold the
    // privacy status alone.
    Frames(10);
    EXPECT_EQ(AnalyticsCalls(), (Calls{"A:SetPrivacyStatus(true)"}));
}

TEST(TrackingManagerConversionEvent, UnsubscribeRemovesTheLastEqualHandlerOnly) {
    TrackingManager::ConversionEvent event;
    Calls seen;
    // Both subscriptions hold this one handler and count as equal, while the lambda unsubscribed
    // below was built apart and matches neither. Two added and one removed leave one call, so "x"
    // is seen once.
    TrackingManager::ConversionHandler handler([&](const std::string& v) { seen.push_back(v); });
    event.Subscribe(handler);
    event.Subscribe(handler);
    event.Unsubscribe(handler);
    event.Unsubscribe(TrackingManager::ConversionHandler([](const std::string&) {})); // not subscribed
    for (const auto& h : *event.Snapshot()) h("x");
    EXPECT_EQ(seen, Calls{"x"});
}

} // namespace tracking_tests
