/*
 * Races callback registrations on other threads against the thread that makes the consent
 * decision. The gate's lock must keep each callback from being lost, run twice or run ahead of
 * earlier ones from its own thread.
 */
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Managers/Config/AppConfig.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "ServiceKitTest.h"
#include "Managers/Config/ConfigAssetTesting.h"

namespace consent_threads_tests {

using Torvask::GDPRConsentManager;

class ConsentGateThreads : public kit_testing::ServiceKitTest {
protected:
    ConsentGateThreads() {
        auto config = std::make_shared<Torvask::AppConfig>();
        // With consent handling off Initialize() decides by itself, so no module answer is needed
        // to start the queue.
        config->PrivacySetting.GDPREnabled = false;
        Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
    }
};

TEST_F(ConsentGateThreads, CallbacksRegisteredFromManyThreadsAroundTheDecisionRunOnceInTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    struct Call {
        int thread;
        int sequence;
        bool status;
    };
    // Every callback runs under the gate's lock, so this plain list needs no lock of its own.
    std::vector<Call> calls;
    // Lets the main thread hold back until at least 600 of the 1200 registrations are queued, so
    // the decision meets a full queue while other threads may still be adding to it.
    std::atomic<int> registered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                GDPRConsentManager::RegisterConsentedCallback([&calls, t, i](bool status) { calls.push_back({t, i, status}); });
                registered.fetch_add(1);
            }
        });
    while (registered.load() < kThreads * kPerThread / 2) std::this_thread::yield();
    GDPRConsentManager::Initialize(); // decides on this thread while the others keep registering
    // Joining comes before the list is read, since the remaining threads may still append to it.
    for (auto& thread : threads) thread.join();

    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // Holds the sequence number expected next from each thread. Together with the size check this
    // shows that 0 to 299 arrived once each, in order.
    std::vector<int> next(kThreads, 0);
    for (const auto& call : calls) {
        EXPECT_TRUE(call.status);
        EXPECT_EQ(call.sequence, next[call.thread]) << "thread " << call.thread;
        next[call.thread] = call.sequence + 1;
    }
}

TEST_F(ConsentGateThreads, ARegistrationDuringTheDecisionWaitsUntilTheQueueHasRun) {
    std::vector<std::string> order; // written only under the gate's lock
    std::atomic<bool> flushStarted{false};
    GDPRConsentManager::RegisterConsentedCallback([&](bool) {
        order.push_back("first");
        flushStarted = true;
        // Keeps the lock held long enough for the late thread to attempt its registration while
        // the queue is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    GDPRConsentManager::RegisterConsentedCallback([&](bool) { order.push_back("second"); });

    std::thread late([&] {
        while (!flushStarted) std::this_thread::yield();
        GDPRConsentManager::RegisterConsentedCallback([&](bool) { order.push_back("late"); });
    });
    GDPRConsentManager::Initialize();
    late.join();

    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "late"}));
}

} // namespace consent_threads_tests
