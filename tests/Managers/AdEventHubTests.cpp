/*
 * Pins down how handlers are subscribed, removed and raised, and how the inert ad module answers
 * requests. Events are tested both alone and through the listener hubs, whose Invoke methods pass
 * their arguments on to the handlers of the matching event. The tests record calls in a list and
 * compare it whole, so order, repeats and missing calls all count. The inert module is the other
 * half: it refuses every load and show before the call returns.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Managers/Ads/DummyAdModule.h"
#include "Managers/Framework/Event.h"
#include "Managers/Ads/VideoAdListener.h"

namespace hub_tests {

using Torvask::AdCategory;

TEST(AdEventHub, RaisingCallsEveryHandlerInSubscriptionOrderAndNothingWithoutHandlers) {
    Torvask::VideoAdListener hub;
    std::vector<std::string> calls;
    hub.InvokeAdLoaded(AdCategory::Banner); // no handler: nothing happens

    // The two handlers note different arguments, so the expected list shows both that the category
    // and the message arrive and that the order is that of subscription.
    hub.OnAdFailedToLoad.Subscribe([&](AdCategory, const std::string& message) { calls.push_back("first " + message); });
    hub.OnAdFailedToLoad.Subscribe([&](AdCategory c, const std::string&) {
        calls.push_back("second " + std::string(Torvask::AdCategoryName(c)));
    });
    hub.OnAdRewarded.Subscribe([&](AdCategory) { calls.push_back("rewarded"); });
    hub.InvokeAdFailedToLoad(AdCategory::Interstitial, "no fill");
    hub.InvokeAdRewarded(AdCategory::Banner);

    EXPECT_EQ(calls, (std::vector<std::string>{"first no fill", "second Interstitial", "rewarded"}));
}

// Handlers are matched by identity and not by what they do. Subscribe returns the handler, and
// that object or a copy of it is what Unsubscribe needs.
TEST(AdEventHub, UnsubscribingRemovesTheLastCopyOfThatHandlerOnly) {
    Torvask::Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&](int) { calls.push_back("a"); });
    auto b = event.Subscribe([&](int) { calls.push_back("b"); });
    // The same handler may be subscribed twice and is then called twice, which makes the list a,
    // b, a.
    event.Subscribe(a);
    auto lookalike = Torvask::EventHandler<int>([&](int) { calls.push_back("a"); });

    event.Unsubscribe(lookalike); // equal behaviour, other handler: nothing changes
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    calls.clear();
    // Taking out the last copy turns a, b, a into a, b. Removing the first copy instead would
    // leave b, a and fail the comparison.
    event.Unsubscribe(a);
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    event.Unsubscribe(a);
    event.Unsubscribe(b);
    // No copy of b is left at this point, so the second removal finds nothing and must pass
    // quietly.
    event.Unsubscribe(b);
    event.Invoke(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(event.HasHandlers());
}

// A raise works on the handlers as they stood when it began, so a handler may change the event
// from inside its own call without disturbing the raise in progress.
TEST(AdEventHub, ChangesDuringARaiseApplyFromTheNextRaise) {
    Torvask::Event<int> event;
    std::vector<int> calls;
    // Both handlers are built as objects before they are subscribed, so that the first handler can
    // name them when it adds one and removes the other.
    Torvask::EventHandler<int> late([&](int n) { calls.push_back(100 + n); });
    Torvask::EventHandler<int> second([&](int n) { calls.push_back(n); });
    event.Subscribe([&](int n) {
        calls.push_back(n);
        if (n == 1) {
            event.Subscribe(late);
            event.Unsubscribe(second);
        }
    });
    event.Subscribe(second);

    // In this raise the first handler notes 1 and changes the list, yet the second still runs and
    // notes 1 as well. The next raise gives 2 from the first handler and 102 from the late one,
    // while the second is gone.
    event.Invoke(1);
    event.Invoke(2);

    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2, 102}));
}

// An exception is not caught by the hub: it leaves through the Invoke call, and handlers later in
// the order are skipped, so the counter stays at 0.
TEST(AdEventHub, AFailingHandlerEndsTheRaiseAndReachesTheRaiser) {
    Torvask::AdListener hub;
    int after = 0;
    hub.OnAdClosed.Subscribe([](AdCategory) { throw std::runtime_error("handler failed"); });
    hub.OnAdClosed.Subscribe([&](AdCategory) { ++after; });

    EXPECT_THROW(hub.InvokeAdClosed(AdCategory::Interstitial), std::runtime_error);
    EXPECT_EQ(after, 0);
    // An empty function is refused when the handler is built, so the mistake shows at the
    // subscriber and not later during a raise.
    EXPECT_THROW(Torvask::EventHandler<int>(std::function<void(int)>()), engine::ArgumentNullException);
}

// Each answer arrives inside the call itself, so no frame has to run before the list is compared.
// Callers waiting on a callback are therefore never left hanging by this module.
TEST(DummyAds, EveryRequestFailsAtOnce) {
    Torvask::DummyAdModule module;
    std::vector<std::string> answers;
    auto record = [&](AdCategory c, bool success) {
        answers.push_back(std::string(Torvask::AdCategoryName(c)) + (success ? " ok" : " failed"));
    };
    module.LoadBannerAd(AdCategory::Banner, record);
    module.LoadInterstitialAd(AdCategory::Interstitial, record);
    module.ShowInterstitialAd(AdCategory::Interstitial, record);
    module.LoadRewardBasedVideoAd(AdCategory::Banner, record);
    module.ShowRewardBasedVideoAd(AdCategory::Banner, [&](AdCategory, bool success, bool rewarded) {
        answers.push_back(std::string("video ") + (success ? "ok" : "failed") + (rewarded ? " rewarded" : " unrewarded"));
    });
    module.ShowInterstitialAd(AdCategory::Interstitial); // no callback: nothing to answer

    EXPECT_EQ(answers, (std::vector<std::string>{"Banner failed", "Interstitial failed", "Interstitial failed",
                                                 "Banner failed", "video failed unrewarded"}));
    EXPECT_FALSE(module.IsInterstitialAdLoaded(AdCategory::Interstitial));
    EXPECT_FALSE(module.IsRewardBasedVideoAdLoaded(AdCategory::Banner));
    EXPECT_EQ(module.GetBannerViewSize(AdCategory::Banner), Torvask::BannerViewSize{});
    EXPECT_TRUE(module.GetAdCategories(Torvask::AdType::BannerView).empty());
}

// The two records have equal contents but must be different objects, so one caller's record is not
// shared with the next.
TEST(DummyAds, UnitRecordsAreFreshDefaultsEachTime) {
    Torvask::DummyAdModule module;
    auto first = module.GetAdUnitConfig(AdCategory::Banner);
    auto second = module.GetAdUnitConfig(AdCategory::Banner);

    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->AdType, Torvask::AdType::BannerView);
    EXPECT_EQ(first->AdSize, Torvask::BannerAdSize::Size_Banner);
    EXPECT_TRUE(first->AutoLoad);
    EXPECT_EQ(first->Category, "");
}

} // namespace hub_tests
