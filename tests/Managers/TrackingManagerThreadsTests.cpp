/*
 * Sends conversions from a plain thread into analytics while a second thread edits the handler
 * list and the main thread logs events, then counts what arrived in the analytics journal. The
 * module puts the manager's callback into a static during Initialize, and the threads start only
 * after that, so while they run it is just read. The counts are taken once both threads have been
 * joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Tracking/TrackingManager.h"
#include "RecordingAnalyticsModule.h"
#include "ScriptedConsent.h"
#include "ServiceKitTest.h"
#include "Managers/Framework/ManagerBaseTesting.h"

using Torvask::AnalyticsManager;
using Torvask::TrackingManager;
using kit_testing::RecordingAnalyticsModule;

namespace {

/// Keeps the conversion callback for the test's SDK thread.
class CallbackTrackingModule : public Torvask::TrackingModule {
public:
    static inline ConversionCallback callback;
    void SetOnConversion(ConversionCallback onConversion) override { callback = std::move(onConversion); }
    void OnInitialize() override {}
    void SetPrivacyStatus(bool) override {}
};

class TrackingManagerThreads : public kit_testing::ServiceKitTest {
protected:
    TrackingManagerThreads() { Forget(); }
    ~TrackingManagerThreads() override { Forget(); }
    static void Forget() {
        Torvask::ManagerBaseTesting::Reset<TrackingManager>();
        Torvask::ManagerBaseTesting::Reset<AnalyticsManager>();
        RecordingAnalyticsModule::Reset();
        CallbackTrackingModule::callback = nullptr;
    }
};

} // namespace

// The attribution SDK reports on its own thread while other threads subscribe and unsubscribe
// and the game thread logs: every conversion reaches analytics once, from the SDK's thread.
TEST_F(TrackingManagerThreads, ConversionsFromTheSdkThreadReachAnalyticsWhileHandlersChange) {
    runtime->prefs().SetStringValue(AnalyticsManager::InstallVersionKey, "0.9.0");
    kit_testing::ScriptedConsent::StartDecided();
    auto& tracking = *TrackingManager::Initialize<CallbackTrackingModule>();
    auto& analytics = *AnalyticsManager::Initialize<RecordingAnalyticsModule>();
    // Stands before the threads start because a failed ASSERT returns from the test, and
    // destroying a std::thread that is still joinable ends the process.
    ASSERT_TRUE(CallbackTrackingModule::callback);

    std::atomic<bool> done{false};
    std::thread subscriber([&] {
        while (!done) {
            // Each pass takes its own handler out again, so the list keeps changing but does not
            // grow.
            auto handler = tracking.OnConversion.Subscribe([](const std::string&) {});
            tracking.OnConversion.Unsubscribe(handler);
        }
    });
    std::thread sdk([] {
        for (int i = 0; i < 50; ++i) CallbackTrackingModule::callback("net" + std::to_string(i));
    });
    for (int i = 0; i < 50; ++i) analytics.LogEvent("game" + std::to_string(i));
    // The sdk thread is joined first so that handlers keep changing until its last conversion.
    // done must be set before the second join, which would otherwise wait forever.
    sdk.join();
    done = true;
    subscriber.join();

    int sources = 0, events = 0;
    for (const auto& call : RecordingAnalyticsModule::Journal()) {
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        sources += call.rfind("A:SetInstallSource(net", 0) == 0 ? 1 : 0;
        events += call.rfind("A:LogEvent(game", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(sources, 50);
    EXPECT_EQ(events, 50);
}
