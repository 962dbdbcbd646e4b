/*
 * Checks the purchase manager between a store module and analytics. A scripted module keeps the
 * completion of a purchase, and the test calls it with the product and result it wants to report.
 * The manager then tells the caller first and, for a success, logs the product's metadata through
 * the analytics manager if one is running. A recording analytics module keeps a journal of what
 * reached it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Purchases/DummyIAPModule.h"
#include "Managers/Purchases/IAPManager.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "RecordingAnalyticsModule.h"
#include "ScriptedConsent.h"
#include "ServiceKitTest.h"
#include "Managers/Framework/ManagerBaseTesting.h"

using Torvask::AnalyticsManager;
using Torvask::IAPManager;
using Torvask::IAPProduct;
using Torvask::IAPResult;
using kit_testing::RecordingAnalyticsModule;

namespace iap_tests {

using Calls = std::vector<std::string>;

/// Keeps the purchase completion for the test; its metadata names the product it is for.
class ScriptedIAPModule : public Torvask::DummyIAPModule {
public:
    // Static because the manager creates the module from its type, which leaves the test without
    // an instance to read.
    static inline PurchaseCallback completion;
    static inline int starts = 0;
    // Ignores the requested product, so the test is free to complete the purchase with a different
    // one.
    void Purchase(IAPProduct, PurchaseCallback callback) override { completion = std::move(callback); }
    Torvask::IAPMetadata GetMetadata(IAPProduct product) override {
        Torvask::IAPMetadata metadata;
        metadata.ProductId = "product-" + std::to_string(static_cast<int>(product));
        return metadata;
    }
    void OnInitialize() override { ++starts; }
};

class IAPManagerTest : public kit_testing::ServiceKitTest {
protected:
    // The managers and the module's fields are static and outlive the fixture, so they are cleared
    // before and after each test.
    IAPManagerTest() { Forget(); }
    ~IAPManagerTest() override { Forget(); }
    static void Forget() {
        Torvask::ManagerBaseTesting::Reset<IAPManager>();
        Torvask::ManagerBaseTesting::Reset<AnalyticsManager>();
        RecordingAnalyticsModule::Reset();
        ScriptedIAPModule::completion = nullptr;
        ScriptedIAPModule::starts = 0;
    }
    /// Starts analytics with consent given and no first-launch calls.
    void StartAnalytics() {
        // A stored install version makes this look like a later launch. It has to be there before
        // analytics starts.
        runtime->prefs().SetStringValue(AnalyticsManager::InstallVersionKey, "0.9.0");
        kit_testing::ScriptedConsent::StartDecided();
        AnalyticsManager::Initialize<RecordingAnalyticsModule>();
        // Clears what the start itself recorded, so a test's journal begins empty.
        RecordingAnalyticsModule::Reset();
    }
};

TEST_F(IAPManagerTest, StartsItsModuleAtOnceWithoutWaitingForConsent) {
    auto& iap = *IAPManager::Initialize<ScriptedIAPModule>(); // consent is still undecided
    EXPECT_EQ(ScriptedIAPModule::starts, 1);
    EXPECT_EQ(Torvask::ManagersBehaviour::callbackObjects().back(), &iap);
}

TEST_F(IAPManagerTest, ASuccessIsReportedToAnalyticsAfterTheCallerHearsOfIt) {
    StartAnalytics();
    auto& iap = *IAPManager::Initialize<ScriptedIAPModule>();
    Calls order;
    iap.Purchase(IAPProduct::None, [&](IAPProduct p, IAPResult r) {
        order.push_back("callback " + std::to_string(static_cast<int>(p)) + " " + std::to_string(static_cast<int>(r)) +
                        " analytics calls " + std::to_string(RecordingAnalyticsModule::Journal().size()));
    });
    // The module reports another product than the one asked for: its metadata is the one sent.
    ScriptedIAPModule::completion(static_cast<IAPProduct>(3), IAPResult::Succeed);
    // Product 3, result 0 for success, and an empty journal at that moment: the caller heard
    // before analytics did.
    EXPECT_EQ(order, Calls{"callback 3 0 analytics calls 0"});
    EXPECT_EQ(RecordingAnalyticsModule::Journal(), Calls{"A:LogPurchase(product-3)"});
}

TEST_F(IAPManagerTest, FailuresAndCancellationsReachTheCallbackOnly) {
    StartAnalytics();
    auto& iap = *IAPManager::Initialize<ScriptedIAPModule>();
    for (IAPResult result : {IAPResult::Failed, IAPResult::Cancelled}) {
        int called = 0;
        iap.Purchase(IAPProduct::None, [&](IAPProduct, IAPResult) { ++called; });
        // Each Purchase() has replaced the stored completion, so this one belongs to the current
        // pass.
        ScriptedIAPModule::completion(IAPProduct::None, result);
        EXPECT_EQ(called, 1);
    }
    EXPECT_TRUE(RecordingAnalyticsModule::Journal().empty());
}

TEST_F(IAPManagerTest, ASuccessWithoutACallbackIsStillReportedAndWithoutAnalyticsItIsNot) {
    StartAnalytics();
    auto& iap = *IAPManager::Initialize<ScriptedIAPModule>();
    iap.Purchase(IAPProduct::None);
    ScriptedIAPModule::completion(IAPProduct::None, IAPResult::Succeed);
    EXPECT_EQ(RecordingAnalyticsModule::Journal(), Calls{"A:LogPurchase(product-0)"});

    // Takes analytics away while the same purchase manager goes on; the next success must still
    // reach its caller.
    Torvask::ManagerBaseTesting::Reset<AnalyticsManager>();
    RecordingAnalyticsModule::Reset();
    int called = 0;
    iap.Purchase(IAPProduct::None, [&](IAPProduct, IAPResult) { ++called; });
    ScriptedIAPModule::completion(IAPProduct::None, IAPResult::Succeed);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(RecordingAnalyticsModule::Journal().empty());
}

TEST_F(IAPManagerTest, TheInertModuleIsNeverReadyAndNeverAnswers) {
    auto& iap = *IAPManager::Initialize<Torvask::DummyIAPModule>();
    EXPECT_FALSE(iap.Initialized());
    bool answered = false;
    iap.Purchase(IAPProduct::None, [&](IAPProduct, IAPResult) { answered = true; });
    iap.Restore([&](bool) { answered = true; });
    iap.Debug_ConsumeAllProducts();
    // Gives an answer that is put off to a later frame the chance to show up.
    Frames(5);
    EXPECT_FALSE(answered);
    EXPECT_EQ(iap.GetMetadata(IAPProduct::None).ProductId, "");
    // A new hub on every call: what is subscribed on one is never raised through another.
    auto first = iap.Listener();
    first->OnInitialized.Subscribe([&] { answered = true; });
    EXPECT_NE(iap.Listener(), first);
    // This raises the event on yet another hub, one without subscribers, so the handler on the
    // first hub stays silent.
    iap.Listener()->InvokeInitialized();
    EXPECT_FALSE(answered);
}

} // namespace iap_tests
