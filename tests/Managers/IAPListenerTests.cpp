/*
 * Checks that the purchase event hub passes each raised event and its arguments to the subscribers
 * in order, and that raising without subscribers is harmless.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managers/Purchases/IAPListener.h"

using namespace Torvask;

TEST(IAPListener, RaisersCallTheHandlersInSubscriptionOrderAndDoNothingWithoutAny) {
    IAPListener listener;
    listener.InvokeInitialized();
    listener.InvokeFailedToInitialize("offline");
    listener.InvokePurchased(IAPProduct::None, IAPResult::Failed);

    std::vector<std::string> seen;
    listener.OnInitialized.Subscribe([&] { seen.push_back("ready 1"); });
    listener.OnInitialized.Subscribe([&] { seen.push_back("ready 2"); });
    listener.OnFailedToInitialize.Subscribe([&](const std::string& error) { seen.push_back("failed " + error); });
    listener.OnPurchased.Subscribe([&](IAPProduct p, IAPResult r) {
        seen.push_back("purchased " + std::to_string(static_cast<int>(p)) + " " + std::to_string(static_cast<int>(r)));
    });
    listener.InvokeInitialized();
    listener.InvokeFailedToInitialize("offline");
    listener.InvokePurchased(IAPProduct::None, IAPResult::Cancelled);
    // The three events raised before anyone subscribed are not replayed. In the last entry 0 is
    // the product None and 2 the result Cancelled.
    EXPECT_EQ(seen, (std::vector<std::string>{"ready 1", "ready 2", "failed offline", "purchased 0 2"}));
}
