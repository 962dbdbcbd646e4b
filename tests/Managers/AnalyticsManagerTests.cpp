/*
 * Checks how AnalyticsManager holds calls back until consent is known and then hands them to its
 * modules. A test prepares the stored install marker, starts scripted consent and the manager,
 * makes calls and compares the journal, where the prefixes A and B tell the two recording module
 * classes apart. Before the decision calls wait in a bounded queue; the decision sends the privacy
 * status, then the queue, and later calls go straight through. Manager and journal are static, so
 * the fixture clears both around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Analytics/DummyAnalyticsModule.h"
#include "RecordingAnalyticsModule.h"
#include "ScriptedConsent.h"
#include "ServiceKitTest.h"
#include "Managers/Framework/ManagerBaseTesting.h"

using Torvask::AnalyticsManager;
using Torvask::AnalyticsParameter;
using kit_testing::DerivedRecordingAnalyticsModule;
using kit_testing::RecordingAnalyticsModule;

namespace {

using Calls = std::vector<std::string>;

// Gives the current UTC hour as ten digits, the form of the install_time property: 04:00 on 3
// February 2001 would be 2001020304. The 16 characters leave room for the terminator.
std::string UtcDateAndHourNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H", &utc);
    return text;
}

class AnalyticsManagerTest : public kit_testing::ServiceKitTest {
protected:
    AnalyticsManagerTest() { ForgetManager(); }
    ~AnalyticsManagerTest() override { ForgetManager(); }

    static void ForgetManager() {
        Torvask::ManagerBaseTesting::Reset<AnalyticsManager>();
        RecordingAnalyticsModule::Reset();
    }
    /// Marks the installation as seen, as a second launch finds it.
    void SecondLaunch() { runtime->prefs().SetStringValue(AnalyticsManager::InstallVersionKey, "0.9.0"); }
    /// The marker as a fresh store reads it from disk ("<absent>" when missing).
    std::string MarkerOnDisk() const {
        engine::PlayerPrefs fresh(runtime->prefs().file());
        return fresh.GetStringValue(AnalyticsManager::InstallVersionKey, "<absent>");
    }
    static AnalyticsManager& Start() { return *AnalyticsManager::Initialize<RecordingAnalyticsModule>(); }
    static Calls Delivered() { return RecordingAnalyticsModule::Delivered(); }

    kit_testing::ScriptedConsent consent;
};

} // namespace

// The queue keeps 100 calls and drops the oldest: of 150 events the first 150 - 100 = 50 are lost,
// so e51 is the first one delivered and e150 the last. The privacy status takes no place in the
// queue.
TEST_F(AnalyticsManagerTest, BeforeConsentTheNewestHundredCallsWaitAndAreFlushedInOrder) {
    SecondLaunch();
    consent.Start();
    auto& analytics = Start();
    for (int i = 1; i <= 150; ++i) analytics.LogEvent("e" + std::to_string(i));
    EXPECT_EQ(Delivered(), Calls{});

    consent.Decide(true);
    Calls expected = {"A:SetPrivacyStatus(true)"};
    for (int i = 51; i <= 150; ++i) expected.push_back("A:LogEvent(e" + std::to_string(i) + ")");
    EXPECT_EQ(Delivered(), expected);
    analytics.LogEvent("after");
    EXPECT_EQ(Delivered().back(), "A:LogEvent(after)");
}

TEST_F(AnalyticsManagerTest, FirstLaunchPropertiesAreTheFirstCallsDeliveredAndThenTheMarkerIsStored) {
    for (bool decidedBeforeStart : {true, false}) {
        ResetKit();
        ForgetManager();
        // Stored values outlive ResetKit, so without this the marker saved by the first pass would
        // make the second pass a second launch.
        runtime->prefs().DeleteAllValues();
        // The hour is read before and after the start, because the clock may pass a full hour in
        // between; either value is then right.
        const std::string hourBefore = UtcDateAndHourNow();
        if (decidedBeforeStart) kit_testing::ScriptedConsent::StartDecided();
        else consent.Start();
        auto& analytics = Start();
        const std::string hourAfter = UtcDateAndHourNow();
        analytics.LogEvent("first");
        if (!decidedBeforeStart) {
            EXPECT_EQ(MarkerOnDisk(), "<absent>"); // nothing has reached the modules yet
            consent.Decide(true);
        }
        const Calls calls = Delivered();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0], "A:SetPrivacyStatus(true)");
        EXPECT_EQ(calls[1], "A:SetUserProperty(install_version=1.0.0)");
        EXPECT_TRUE(calls[2] == "A:SetUserProperty(install_time=" + hourBefore + ")" ||
                    calls[2] == "A:SetUserProperty(install_time=" + hourAfter + ")")
            << calls[2];
        EXPECT_EQ(calls[3], "A:LogEvent(first)");
        EXPECT_EQ(MarkerOnDisk(), "1.0.0");
    }
}

// Having a marker is what counts, not its value: 0.9.0 differs from the running 1.0.0, yet no
// property is sent and the marker is not updated.
TEST_F(AnalyticsManagerTest, ASecondLaunchSetsNoUserProperty) {
    SecondLaunch();
    kit_testing::ScriptedConsent::StartDecided();
    Start().LogEvent("e");
    EXPECT_EQ(Delivered(), (Calls{"A:SetPrivacyStatus(true)", "A:LogEvent(e)"}));
    EXPECT_EQ(MarkerOnDisk(), "0.9.0");
}

// The marker used to be stored before the properties reached any module: a quit before consent,
// or a full queue pushing them out, lost them for good.
TEST_F(AnalyticsManagerTest, InstallPropertiesThatNeverReachedTheModulesAreSentOnTheNextStart) {
    consent.Start();
    Start(); // the app quits before consent is known
    EXPECT_EQ(MarkerOnDisk(), "<absent>");

    ResetKit();
    ForgetManager();
    consent.Start();
    auto& analytics = Start();
    // The two properties are the oldest waiting calls, so 100 events fill the queue without them.
    // One privacy status and 100 events make 101 calls, and the marker stays absent because the
    // properties were not delivered.
    for (int i = 0; i < 100; ++i) analytics.LogEvent("e"); // pushes both properties out
    consent.Decide(true);
    EXPECT_EQ(Delivered().size(), 101u);
    EXPECT_EQ(MarkerOnDisk(), "<absent>");

    // The first launch was in another hour than this start: its hour is the one resent.
    ASSERT_FALSE(runtime->prefs().GetStringValue(AnalyticsManager::InstallTimeKey, "").empty());
    // Both starts normally fall in the same hour, so only a clearly different stored hour can tell
    // a resent value from a newly taken one.
    runtime->prefs().SetStringValue(AnalyticsManager::InstallTimeKey, "2001020304");

    ResetKit();
    ForgetManager();
    kit_testing::ScriptedConsent::StartDecided();
    Start();
    const Calls calls = Delivered();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], "A:SetUserProperty(install_version=1.0.0)");
    EXPECT_EQ(calls[2], "A:SetUserProperty(install_time=2001020304)");
    EXPECT_EQ(MarkerOnDisk(), "1.0.0");
    EXPECT_FALSE(runtime->prefs().HasKeyValue(AnalyticsManager::InstallTimeKey)); // kept only until delivered
}

// A refusal drops nothing: the waiting call and the later one are both delivered. Both modules get
// the status before the first waiting call, and each call goes to A and then B before the next one
// is sent.
TEST_F(AnalyticsManagerTest, AfterARefusalCallsStillReachEveryModuleBehindItsPrivacyStatus) {
    SecondLaunch();
    consent.Start();
    auto& analytics = *AnalyticsManager::Initialize<RecordingAnalyticsModule, DerivedRecordingAnalyticsModule>();
    analytics.LogEvent("queued");
    consent.Decide(false);
    analytics.LogEvent("direct");
    EXPECT_EQ(Delivered(), (Calls{"A:SetPrivacyStatus(false)", "B:SetPrivacyStatus(false)", "A:LogEvent(queued)",
                                  "B:LogEvent(queued)", "A:LogEvent(direct)", "B:LogEvent(direct)"}));
}

TEST_F(AnalyticsManagerTest, EveryOperationReachesTheModulesInListOrder) {
    SecondLaunch();
    kit_testing::ScriptedConsent::StartDecided();
    auto& analytics = *AnalyticsManager::Initialize<RecordingAnalyticsModule, DerivedRecordingAnalyticsModule>();
    RecordingAnalyticsModule::Reset();
    Torvask::IAPMetadata metadata;
    metadata.ProductId = "coins";
    analytics.LogEvent("a");
    analytics.LogEvent("b", {AnalyticsParameter("level", "3"), AnalyticsParameter("time", 1.5)});
    analytics.LogStartLevel("1");
    analytics.LogAchieveLevel("1");
    analytics.LogAdImpression(Torvask::AdType::Interstitial);
    analytics.LogAdClick(Torvask::AdType::BannerView);
    analytics.LogPurchase(metadata);
    analytics.SetUserProperty("p", "v");
    analytics.SetUserId("u");
    analytics.SetInstallSource("network");
    Calls expected;
    // For an event with parameters the recorder writes their number, so b with level and time
    // gives 2. Ad types appear as numbers, 1 for Interstitial and 0 for BannerView. Each of the
    // ten entries is expected from A and then from B, 20 in all.
    for (const char* call : {"LogEvent(a)", "LogEvent(b,2)", "LogStartLevel(1)", "LogAchieveLevel(1)", "LogAdImpression(1)",
                             "LogAdClick(0)", "LogPurchase(coins)", "SetUserProperty(p=v)", "SetUserId(u)",
                             "SetInstallSource(network)"}) {
        expected.push_back(std::string("A:") + call);
        expected.push_back(std::string("B:") + call);
    }
    EXPECT_EQ(Delivered(), expected);
}

// The template argument has to be the module's own class, so a call for RecordingAnalyticsModule
// does not reach B as well. Naming a class that was not started, as with DummyAnalyticsModule,
// delivers nothing and raises no error.
TEST_F(AnalyticsManagerTest, FilteredCallsReachOnlyModulesOfExactlyThatClass) {
    SecondLaunch();
    kit_testing::ScriptedConsent::StartDecided();
    auto& analytics = *AnalyticsManager::Initialize<RecordingAnalyticsModule, DerivedRecordingAnalyticsModule>();
    RecordingAnalyticsModule::Reset();
    analytics.LogEvent<RecordingAnalyticsModule>("a");
    analytics.LogEvent<DerivedRecordingAnalyticsModule>("b", {AnalyticsParameter("n", 1)});
    analytics.SetUserProperty<RecordingAnalyticsModule>("p", "v");
    analytics.SetUserId<DerivedRecordingAnalyticsModule>("u");
    analytics.LogEvent<Torvask::DummyAnalyticsModule>("nobody");
    EXPECT_EQ(Delivered(), (Calls{"A:LogEvent(a)", "B:LogEvent(b,1)", "A:SetUserProperty(p=v)", "B:SetUserId(u)"}));
}

TEST_F(AnalyticsManagerTest, LevelTimeIsMeasuredWhenTheLevelEndsEvenWhenTheCallWaits) {
    SecondLaunch();
    consent.Start();
    auto& analytics = Start();
    analytics.LogStartLevel("1");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    analytics.LogAchieveLevel("1");
    analytics.LogAchieveLevel("1"); // the start was forgotten
    analytics.LogStartLevel("2");
    analytics.LogAchieveLevel("3"); // another level
    // Separates the two moments: a time taken when the level ends is a little over 0.05 s, while
    // one taken at delivery would be at least 0.05 + 0.3 = 0.35 s and break the upper bound below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    consent.Decide(true);
    const auto times = RecordingAnalyticsModule::achieveTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[0], 0.05);
    EXPECT_LT(times[0], 0.3);
    // Without a matching start the time is 0: the first call for level 1 used up its start, and
    // level 3 was never started.
    EXPECT_EQ(times[1], 0.0);
    EXPECT_EQ(times[2], 0.0);
    analytics.LogAchieveLevel("2"); // the start of 2 went with the call for 3
    EXPECT_EQ(RecordingAnalyticsModule::achieveTimes().back(), 0.0);
}

// A failing call used to end the flush, and the calls behind it were never delivered.
TEST_F(AnalyticsManagerTest, AFailingWaitingCallIsLoggedAndTheCallsBehindItAreDelivered) {
    SecondLaunch();
    consent.Start();
    auto& analytics = Start();
    RecordingAnalyticsModule::FailOnEvent("bad");
    analytics.LogEvent("e1");
    analytics.LogEvent("bad");
    analytics.LogEvent("e2");
    consent.Decide(true);
    // The refused event leaves no entry, and e2 shows that the flush went on past it.
    EXPECT_EQ(Delivered(), (Calls{"A:SetPrivacyStatus(true)", "A:LogEvent(e1)", "A:LogEvent(e2)"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "waiting LogEvent call failed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the back end refused bad"));
    // Once calls go straight to the modules, an error reaches the caller.
    EXPECT_THROW(analytics.LogEvent("bad"), std::runtime_error);
}
