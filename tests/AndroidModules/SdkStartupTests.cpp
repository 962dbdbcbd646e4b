/*
 * Checks how the ad SDK starts and how work gets from its threads to the game thread. The
 * initializer keeps actions given before start-up and flushes them on the game thread, in order,
 * once the SDK reports completion. The dispatcher underneath runs an action at once on the game
 * thread and queues it from other threads until the next frame. Tests play the SDK thread by hand,
 * so completion and the frame that follows it are separate steps, and the state between them can
 * be checked. Failing actions, a missing dispatcher and the inert plugin are covered as well.
 */
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin_Stub.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializerTesting.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviourTesting.h"
#include "AndroidModulesFixture.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace android_modules_tests {
namespace {

// Counts by name among the persistent scene's roots, so a second dispatcher object would show up
// even if the instance pointer still named the first.
int DispatcherObjects(engine::Runtime& runtime) {
    int count = 0;
    for (auto& root : runtime.persistentScene().roots())
        if (root->name() == "~MAXAdsModuleBehaviour") ++count;
    return count;
}

class SdkStartupTest : public AndroidModulesTest {};

TEST_F(SdkStartupTest, StartsTheSdkOnceWithTheMaxProviderAndOneDispatcher) {
    MAXAdsInitializer::Initialize();
    // The repeated call must change nothing: one dispatcher, one initializeSdk call and one
    // provider setting.
    MAXAdsInitializer::Initialize();
    EXPECT_EQ(DispatcherObjects(*runtime), 1);
    ASSERT_EQ(android->CallsTo("initializeSdk").size(), 1u);
    EXPECT_EQ(android->CallsTo("initializeSdk")[0].signature, "(Lcom/applovin/sdk/AppLovinSdk$SdkInitializationListener;)V");
    auto provider = android->CallsTo("setMediationProvider");
    ASSERT_EQ(provider.size(), 1u);
    EXPECT_EQ(std::get<std::string>(provider[0].args[0]), "max");
    // The provider name is read from the SDK's own constant, and that read is recorded like a
    // call.
    EXPECT_EQ(android->CallsTo("com.applovin.sdk.AppLovinMediationProvider", "MAX").size(), 1u);
    // Asking the SDK to start is not completion; the state stays open until its listener is
    // called.
    EXPECT_FALSE(MAXAdsInitializer::IsInitialized());
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::None);
}

TEST_F(SdkStartupTest, ConsentDialogStatesMapToEeaStatuses) {
    const std::pair<const char*, EEAStatus> cases[] = {
        {"APPLIES", EEAStatus::InEEA}, {"DOES_NOT_APPLY", EEAStatus::OutsideEEA}, {"UNKNOWN", EEAStatus::Unknown}};
    for (const auto& [state, expected] : cases) {
        // Initialize does its work once, so without both resets the second and third states would
        // never be reported.
        MAXAdsInitializerTesting::Reset();
        MAXAdsModuleBehaviourTesting::Reset();
        MAXAdsInitializer::Initialize();
        CompleteSdkStart(state);
        EXPECT_TRUE(MAXAdsInitializer::IsInitialized()) << state;
        EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), expected) << state;
    }
}

TEST_F(SdkStartupTest, AnUnreadableConfigurationStillCompletesStartUpAsUnknown) {
    MAXAdsInitializer::Initialize();
    // Fires the listener without a usable configuration, so reading the consent state fails;
    // start-up must still complete, or the waiting actions would be held forever.
    OnSdkThread([this] { android->FireProxy(LastProxy("com.applovin.sdk.AppLovinSdk$SdkInitializationListener"), "onSdkInitialized", {{}}); });
    EXPECT_TRUE(MAXAdsInitializer::IsInitialized());
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::Unknown);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "consent dialog state could not be read"));
}

TEST_F(SdkStartupTest, WaitingActionsRunInOrderInTheFrameAfterStartUpThenAtOnce) {
    std::vector<std::string> ran;
    MAXAdsInitializer::Initialize();
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("A"); });
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("B"); });
    // A frame alone must not release the actions; the SDK has not answered yet.
    Frame();
    EXPECT_TRUE(ran.empty());
    CompleteSdkStart();
    EXPECT_TRUE(ran.empty()) << "completion arrives on the SDK thread; the flush waits for the game thread";
    Frame();
    EXPECT_THAT(ran, ElementsAre("A", "B"));
    // The flush is over and this is the game thread, so the action runs before the call returns.
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("C"); });
    EXPECT_THAT(ran, ElementsAre("A", "B", "C"));
}

TEST_F(SdkStartupTest, AnActionGivenBetweenCompletionAndItsFlushWaitsBehindTheEarlierOnes) {
    std::vector<std::string> ran;
    MAXAdsInitializer::Initialize();
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("load"); });
    CompleteSdkStart();
    ASSERT_TRUE(MAXAdsInitializer::IsInitialized());
    // The SDK already counts as initialized, but "load" is still waiting for its frame. Running
    // this one at once would put the show ahead of the load it depends on.
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("show"); });
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_THAT(ran, ElementsAre("load", "show"));
}

// One way for an action to fail, with the text that must then appear in the error log; the name
// becomes the test's suffix.
struct FailingActionCase {
    const char* name;
    std::function<void()> fail;
    const char* logged;
};

class SdkStartupFailures : public SdkStartupTest, public ::testing::WithParamInterface<FailingActionCase> {};

TEST_P(SdkStartupFailures, AFailingWaitingActionDoesNotDropTheOnesBehindItNorLaterOnes) {
    std::vector<std::string> ran;
    MAXAdsInitializer::Initialize();
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("A"); });
    // The failing action sits between two good ones, so the test sees both that "A" ran and that
    // "C" was not lost.
    MAXAdsInitializer::InvokeAfterInitialize(GetParam().fail);
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("C"); });
    CompleteSdkStart();
    Frame();
    EXPECT_THAT(ran, ElementsAre("A", "C"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged));
    // If the failure had left the flush marked as running, this action would be queued and not
    // run.
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("D"); });
    EXPECT_THAT(ran, ElementsAre("A", "C", "D")) << "the flush finished: later actions run at once";
}

// The second case throws an int, which is no std::exception and carries no message, so it is
// logged as an unknown error.
INSTANTIATE_TEST_SUITE_P(ErrorKinds, SdkStartupFailures,
                         ::testing::Values(FailingActionCase{"std", [] { throw std::runtime_error("banner command failed"); },
                                                             "banner command failed"},
                                           FailingActionCase{"other", [] { throw 42; }, "unknown error"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkStartupTest, TheInertPluginCompletesInsideInitializeWithNoEeaStatus) {
    MAXAdsInitializerTesting::Reset(std::make_shared<MAXAdsInitializerPlugin_Stub>());
    std::vector<std::string> ran;
    // Given before Initialize, so actions can wait even when start-up has not been requested.
    MAXAdsInitializer::InvokeAfterInitialize([&] { ran.push_back("waiting"); });
    MAXAdsInitializer::Initialize();
    EXPECT_TRUE(MAXAdsInitializer::IsInitialized());
    EXPECT_EQ(MAXAdsInitializer::GetEEAStatus(), EEAStatus::None);
    EXPECT_THAT(ran, ElementsAre("waiting")) << "completion on the game thread flushes at once";
    // The inert plugin must not touch Java at all.
    EXPECT_TRUE(android->Calls().empty());
}

class DispatcherThreads : public AndroidModulesTest {
protected:
    // Made on the game thread, before a test starts threads that dispatch.
    DispatcherThreads() { MAXAdsModuleBehaviour::Initialize(); }
    MAXAdsModuleBehaviour& dispatcher() { return *MAXAdsModuleBehaviour::Instance(); }
};

TEST_F(DispatcherThreads, OnTheGameThreadActionsRunAtOnceFromOthersInTheNextDrain) {
    bool atOnce = false;
    dispatcher().RunOnGameThread([&] { atOnce = true; });
    EXPECT_TRUE(atOnce);

    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    // Dispatch is static, so an SDK thread needs no pointer to the dispatcher. The join below
    // makes sure the action is queued before the test looks for it.
    std::thread sdk([&] { MAXAdsModuleBehaviour::Dispatch([&] { ranOn = std::this_thread::get_id(); ran = true; }); });
    sdk.join();
    EXPECT_FALSE(ran);
    Frame();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DispatcherThreads, ActionsFromSeveralThreadsRunInTheirOrderOnTheGameThread) {
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::pair<int, int>> ran; // game thread only
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // t and i are captured by value because the action runs later, when the loop has moved
            // on; the list is shared by reference.
            for (int i = 0; i < kEach; ++i) MAXAdsModuleBehaviour::Dispatch([&ran, t, i] { ran.emplace_back(t, i); });
        });
    // Drain while the threads are still appending.
    for (int spins = 0; ran.size() < std::size_t(kThreads * kEach) && spins < 100000; ++spins) {
        // Drains race with the appending threads on purpose; the loop's spin limit keeps a lost
        // action from hanging the test.
        Frame();
        std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    // Picks up whatever was appended after the last drain, now that the threads are done.
    Frame();
    ASSERT_EQ(ran.size(), std::size_t(kThreads * kEach));
    // Order is promised per thread, not between threads: (0,0), (1,0), (0,1) passes, because each
    // thread's own numbers still count up from 0.
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;
}

TEST_F(DispatcherThreads, AFailingActionEndsTheDrainAndTheRestRunNextFrame) {
    std::vector<std::string> ran;
    // One thread queues the three, which fixes their order; the list itself is touched only in
    // frames, on the game thread.
    std::thread sdk([&] {
        MAXAdsModuleBehaviour::Dispatch([&] { ran.push_back("first"); });
        MAXAdsModuleBehaviour::Dispatch([&] {
            ran.push_back("second");
            throw std::runtime_error("close handler failed");
        });
        MAXAdsModuleBehaviour::Dispatch([&] { ran.push_back("third"); });
    });
    sdk.join();
    Frame();
    // The failure stops this drain, so "third" stays queued instead of running or being lost.
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "close handler failed"));
    // Queued while "third" is still left over, to show that leftovers go ahead of newer actions.
    std::thread later([&] { MAXAdsModuleBehaviour::Dispatch([&] { ran.push_back("queued since"); }); });
    later.join();
    Frame();
    EXPECT_THAT(ran, ElementsAre("first", "second", "third", "queued since"));
    // One more frame must add nothing, so no action, the failed one included, runs twice.
    Frame();
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(DispatcherThreads, ActionsQueuedWhileABatchRunsWaitForTheNextFrame) {
    std::vector<std::string> ran;
    std::thread sdk([&] {
        MAXAdsModuleBehaviour::Dispatch([&] {
            ran.push_back("outer");
            // The action waits for this thread to finish dispatching. If the drain held the
            // queue's lock while running actions, the join would never return.
            std::thread inner([&] { MAXAdsModuleBehaviour::Dispatch([&] { ran.push_back("from another thread"); }); });
            inner.join();
            // Already on the game thread, so this runs inside the outer action and skips the
            // queue.
            dispatcher().RunOnGameThread([&] { ran.push_back("nested, at once"); });
        });
    });
    sdk.join();
    Frame();
    // The inner thread's action was queued before the nested one ran, yet it waits for the next
    // frame, so actions that queue more work cannot keep one drain going forever.
    EXPECT_THAT(ran, ElementsAre("outer", "nested, at once"));
    Frame();
    EXPECT_THAT(ran, ElementsAre("outer", "nested, at once", "from another thread"));
}

TEST_F(DispatcherThreads, WithoutADispatcherAnSdkResultIsDroppedWithAnError) {
    // The object is destroyed through the engine, and after the following frame the instance must
    // read as null and not as a stale pointer.
    engine::Object::Destroy(&MAXAdsModuleBehaviour::Instance()->sceneObject());
    Frame();
    EXPECT_FALSE(MAXAdsModuleBehaviour::Instance());
    // With no dispatcher there is no queue to hold the result, so it is logged and dropped rather
    // than run on the SDK's thread.
    std::thread sdk([] { MAXAdsModuleBehaviour::Dispatch([] {}); });
    sdk.join();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no dispatcher exists"));
    // Initialize must be able to make a new dispatcher after the old one was destroyed.
    MAXAdsModuleBehaviour::Initialize();
    EXPECT_EQ(DispatcherObjects(*runtime), 1);
}

} // namespace
} // namespace android_modules_tests
