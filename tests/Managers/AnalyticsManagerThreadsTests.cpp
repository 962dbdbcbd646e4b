#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "RecordingAnalyticsModule.h"
#include "ScriptedConsent.h"
#include "ServiceKitTest.h"
#include "Managers/Framework/ManagerBaseTesting.h"

using Torvask::AnalyticsManager;
using kit_testing::RecordingAnalyticsModule;

namespace {

/// Records like its base and runs `onEvent` (when set) inside each LogEvent, after recording.
class HookedAnalyticsModule : public RecordingAnalyticsModule {
public:
    static inline std::function<void(const std::string&)> onEvent;
    void LogEvent(const std::string& name) override {
        RecordingAnalyticsModule::LogEvent(name);
        if (onEvent) onEvent(name);
    }
};

class AnalyticsManagerThreads : public kit_testing::ServiceKitTest {
protected:
    AnalyticsManagerThreads() {
        Torvask::ManagerBaseTesting::Reset<AnalyticsManager>();
        RecordingAnalyticsModule::Reset();
        runtime->prefs().SetStringValue(AnalyticsManager::InstallVersionKey, "0.9.0");
        consent.Start();
    }
    ~AnalyticsManagerThreads() override {
        HookedAnalyticsModule::onEvent = nullptr;
        Torvask::ManagerBaseTesting::Reset<AnalyticsManager>();
        RecordingAnalyticsModule::Reset();
    }
    kit_testing::ScriptedConsent consent;
};

} // namespace

// SDK threads log while the game thread delivers the consent decision: each call arrives once,
// and no thread's later call overtakes an earlier one (a queued call is never passed by a call
// made after the switch).
TEST_F(AnalyticsManagerThreads, CallsAroundTheConsentSwitchArriveOnceAndInEachThreadsOrder) {
    auto& analytics = *AnalyticsManager::Initialize<HookedAnalyticsModule>();
    constexpr int kThreads = 4, kCalls = 20;
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                analytics.LogEvent("t" + std::to_string(t) + "-" + std::to_string(i));
                ++made;
                std::this_thread::yield();
            }
        });
    }
    while (made < kThreads * kCalls / 3) std::this_thread::yield();
    consent.Decide(true);
    for (auto& thread : threads) thread.join();

    std::map<int, int> next;
    int events = 0;
    for (const auto& call : RecordingAnalyticsModule::Journal()) {
        if (call.rfind("A:LogEvent(t", 0) != 0) continue;
        ++events;
        const int t = std::stoi(call.substr(12));
        const int i = std::stoi(call.substr(call.find('-') + 1));
        EXPECT_EQ(i, next[t]) << call;
        next[t] = i + 1;
    }
    EXPECT_EQ(events, kThreads * kCalls);
}

// The flush holds the manager's lock: a call made on another thread meanwhile waits and comes
// after every queued call.
TEST_F(AnalyticsManagerThreads, ACallMadeDuringTheFlushWaitsForIt) {
    auto& analytics = *AnalyticsManager::Initialize<HookedAnalyticsModule>();
    analytics.LogEvent("q1");
    analytics.LogEvent("q2");
    analytics.LogEvent("q3");
    std::thread late;
    HookedAnalyticsModule::onEvent = [&](const std::string& name) {
        if (name != "q1") return;
        std::atomic<bool> calling{false};
        late = std::thread([&] {
            calling = true;
            analytics.LogEvent("late");
        });
        while (!calling) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // give it time to overtake, if it could
    };
    consent.Decide(true);
    late.join();
    EXPECT_EQ(RecordingAnalyticsModule::Journal(),
              (std::vector<std::string>{"A:OnInitialize", "A:SetPrivacyStatus(true)", "A:LogEvent(q1)", "A:LogEvent(q2)",
                                        "A:LogEvent(q3)", "A:LogEvent(late)"}));
}
