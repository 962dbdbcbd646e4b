/*
 * Subscribes and unsubscribes on four threads while a fifth keeps raising the same event, then
 * counts the handlers that are left. Lost updates show up as a wrong count, and a list seen half
 * changed would show up as a crash or a sanitizer report.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Managers/Ads/AdListener.h"

namespace hub_threads_tests {

using Torvask::AdCategory;

TEST(AdEventHubThreads, ConcurrentSubscribersAreAllKeptAndRaisersNeverSeeAHalfChangedList) {
    Torvask::AdListener hub;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<long> calls{0};
    std::atomic<bool> done{false};

    std::thread raiser([&] {
        while (!done) hub.InvokeAdLoaded(AdCategory::Banner);
    });
    std::vector<std::thread> subscribers;
    for (int t = 0; t < kThreads; ++t)
        subscribers.emplace_back([&] {
            // Each thread removes only handlers it added itself, so the number left does not
            // depend on how the threads interleave.
            std::vector<Torvask::EventHandler<AdCategory>> mine;
            for (int i = 0; i < kPerThread; ++i)
                mine.push_back(hub.OnAdLoaded.Subscribe([&](AdCategory) { calls.fetch_add(1, std::memory_order_relaxed); }));
            for (int i = 0; i < kPerThread; i += 2) hub.OnAdLoaded.Unsubscribe(mine[i]); // drop every other one
        });
    for (auto& thread : subscribers) thread.join();
    done = true;
    raiser.join();

    // The raiser has to be joined before this reset, or a late raise would add to the count. Each
    // thread keeps 100 of its 200 handlers, so a single raise must give 400 calls.
    calls = 0;
    hub.InvokeAdLoaded(AdCategory::Banner);
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

} // namespace hub_threads_tests
