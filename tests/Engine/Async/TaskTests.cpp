/*
 * Pins down the life of a Task: it starts during the call, suspends on a frame, delay, predicate
 * or completion source, and ends with a result, an exception or a cancellation. Most tests launch
 * coroutines on the fixture's runtime and step frames by hand, so the moment of each resume is
 * exact. The thread tests build their own Runtime, because they hop to worker threads or destroy
 * the runtime while work is away. Coroutines write to locals by reference, so those locals must
 * outlive the frames that use them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Async/Async.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
using Tasks = testing_support::RuntimeTest;

Task<int> Answer(std::vector<std::string>& trace) {
    trace.push_back("started");
    co_await NextFrame();
    trace.push_back("resumed");
    co_return 42;
}
} // namespace

TEST_F(Tasks, TasksStartEagerlyAndResumeInTheNextFrame) {
    std::vector<std::string> trace;
    auto task = Answer(trace);
    EXPECT_EQ(trace, std::vector<std::string>{"started"}) << "runs up to its first wait during the call";
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 42);
}

TEST_F(Tasks, DelaysFollowScaledOrUnscaledTimeInTheUpdatePhase) {
    std::vector<std::string> done;
    // The captures live in the lambda object and not in the coroutine frame, so this lambda has to
    // stay alive until both tasks are done. The parameters are copied into the frame, which is why
    // the name is taken by value.
    auto wait = [&](int ms, bool unscaled, std::string name) -> Task<> {
        co_await Delay(ms, unscaled);
        EXPECT_EQ(runtime->currentPhase(), FramePhase::Update);
        done.push_back(name);
    };
    runtime->time().timeScale = 0.5f;
    auto scaled = wait(100, false, "scaled");
    auto unscaled = wait(100, true, "unscaled");
    Frames(6, 0.02f); // 0.12 s real, 0.06 s scaled
    EXPECT_EQ(done, std::vector<std::string>{"unscaled"});
    Frames(4, 0.02f); // 0.2 s real, 0.1 s scaled
    EXPECT_EQ(done, (std::vector<std::string>{"unscaled", "scaled"}));
}

// The predicate runs once in each stepped frame and not during the launch: three frames make three
// tests, the fourth finds the flag set, and the two frames after completion add none.
TEST_F(Tasks, WaitUntilIsTestedOncePerFrame) {
    int tests = 0;
    bool flag = false;
    auto task = Launch([&]() -> Task<> {
        co_await WaitUntil([&] {
            ++tests;
            return flag;
        });
    });
    Frames(3);
    EXPECT_EQ(tests, 3);
    flag = true;
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    Frames(2);
    EXPECT_EQ(tests, 4);
}

TEST_F(Tasks, CancellingAWaitEndsItWithCancellation) {
    CancellationTokenSource source;
    bool after = false;
    auto task = Launch([&]() -> Task<> {
        // Ten seconds is far beyond the single frame stepped here, so the wait can end through the
        // token alone.
        co_await Delay(10000, false, source.Token());
        after = true;
    });
    Frame();
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled()) << "the cancelled wait resumes inside Cancel()";
    EXPECT_FALSE(after);

    // A token that is already cancelled ends the wait at once; no frame is stepped before the
    // check.
    auto already = Launch([&]() -> Task<> { co_await NextFrame(source.Token()); });
    EXPECT_TRUE(already.IsCanceled());
}

TEST_F(Tasks, CompletionSourcesResumeEveryWaiterOnce) {
    CompletionSource<int> source;
    std::vector<int> got;
    auto waiter = [&]() -> Task<> { got.push_back(co_await source); };
    auto a = waiter();
    auto b = waiter();
    EXPECT_TRUE(source.TrySetResult(7));
    // The first result stands: a second attempt returns false and wakes nobody, so both waiters
    // hold 7.
    EXPECT_FALSE(source.TrySetResult(8));
    EXPECT_EQ(got, (std::vector<int>{7, 7}));
    // Awaiting a source that already has its result goes straight through, so the third entry is
    // there without a frame.
    auto late = waiter();
    EXPECT_EQ(got.size(), 3u);

    CompletionSource<> failing;
    auto f = Launch([&]() -> Task<> { co_await failing; });
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("nope")));
    EXPECT_TRUE(f.IsFaulted());
    // The stored exception is kept in the task and thrown again when the result is asked for.
    EXPECT_THROW(f.GetResult(), std::runtime_error);
}

TEST_F(Tasks, WhenAnyGivesTheFirstAndDestroysTheRest) {
    CompletionSource<> never;
    bool loserFinished = false;
    auto loser = [&]() -> Task<> {
        co_await never;
        loserFinished = true;
    };
    auto winner = []() -> Task<> { co_await DelayFrame(2); };
    int index = -1;
    // The index is the position in the argument list, so the second task winning gives 1. The
    // frames stepped below are one more than the winner's two-frame delay.
    auto task = Launch([&]() -> Task<> { index = co_await WhenAny(loser(), winner()); });
    Frames(3);
    EXPECT_EQ(index, 1);
    never.TrySetResult(); // the loser's frame is gone: nothing resumes
    EXPECT_FALSE(loserFinished);
}

TEST_F(Tasks, TimeoutGivesTheResultOrTimesOut) {
    auto slow = []() -> Task<int> {
        co_await Delay(500);
        co_return 1;
    };
    auto quick = []() -> Task<int> {
        co_await NextFrame();
        co_return 2;
    };
    auto late = Timeout(slow(), 100);
    auto early = Timeout(quick(), 100);
    // Ten frames of 0.02 s make 0.2 s: past the 100 ms limit but short of the slow task's 500 ms.
    // The quick one is done after the first frame.
    Frames(10, 0.02f);
    EXPECT_EQ(early.GetResult(), 2);
    EXPECT_THROW(late.GetResult(), TimeoutException);
}

TEST_F(Tasks, DetachedErrorsGoToTheReporterButCancellationIsQuiet) {
    Launch([&]() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("lost blade");
    }).Forget();
    CancellationTokenSource source;
    Launch([&]() -> Task<> { co_await Delay(1000, false, source.Token()); }).Forget();
    Frame();
    source.Cancel();
    // Exactly one error is expected: the thrown one. The cancelled delay, although also forgotten,
    // must add nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lost blade"));
}

namespace {
// An owner whose coroutine uses its members after each wait. If the frame outlived the component,
// a late resume would write into the freed payload, which a memory checker can catch.
class Looper : public Behaviour {
public:
    int passes = 0;
    CompletionSource<> answer; // never set: the task stays suspended on it
    std::vector<int> payload = std::vector<int>(64, 1);
    // Passing this to Forget ties the detached task to the component. The token alone would not be
    // enough, since the wait on answer does not take it.
    void Start() override { MainTask(GetCancellationTokenOnDestroy()).Forget(this); }
    Task<> MainTask(CancellationToken token) {
        for (;;) {
            token.ThrowIfCancellationRequested();
            co_await NextFrame(token);
            ++passes;
            co_await answer; // a wait that will never come
            payload[0] = 2;  // would touch freed memory if the frame outlived its owner
        }
    }
};
} // namespace

TEST_F(Tasks, TasksBoundToAComponentDieWithIt) {
    // Soak: many owners whose tasks are suspended on waits that never complete.
    std::vector<CompletionSource<>> answers;
    for (int round = 0; round < 50; ++round) {
        std::vector<Looper*> loopers;
        for (int i = 0; i < 20; ++i) loopers.push_back(SceneObject::Create("l")->AddComponent<Looper>());
        Frames(2);
        for (auto* l : loopers) {
            // The task gets through NextFrame once and then hangs on answer, so more frames could
            // not raise the count above 1.
            EXPECT_EQ(l->passes, 1);
            // The copy outlives the component, so the source can still be completed after its
            // owner has been destroyed.
            answers.push_back(l->answer);
            Object::Destroy(&l->sceneObject());
        }
        // Destroy takes effect during a frame, so each round needs this one before the next batch
        // is created.
        Frame();
    }
    for (auto& answer : answers) answer.TrySetResult(); // nobody is waiting any more
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(TaskThreads, WorkerHopReturnsToTheGameThreadInTheUpdatePhase) {
    testing_support::TempFolder data;
    Runtime runtime(testing_support::OptionsFor(data.path()));
    std::vector<int> results;
    std::vector<Task<>> tasks;
    for (int i = 0; i < 64; ++i) {
        // The index is captured by value because the loop moves on while the task is away. The
        // results vector needs no lock: it is touched after the hop back, on the game thread.
        tasks.push_back(Launch([&runtime, &results, i]() -> Task<> {
            // Made while still on the game thread, before leaving for the pool; the hop itself
            // happens where it is awaited.
            auto back = SwitchToMainThread();
            co_await SwitchToThreadPool();
            EXPECT_FALSE(runtime.IsGameThread());
            int value = i * i;
            co_await back;
            EXPECT_TRUE(runtime.IsGameThread());
            EXPECT_EQ(runtime.currentPhase(), FramePhase::Update);
            results.push_back(value);
        }));
    }
    // Workers run on wall time, so the loop steps and sleeps until all results are in. The frame
    // limit turns a lost task into a failed check instead of a hang.
    for (int frame = 0; frame < 2000 && results.size() < tasks.size(); ++frame) {
        runtime.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(results.size(), tasks.size());
    // Tasks let go of while on a worker are ended by the hop back, never resumed: each task below
    // is destroyed right after it left for the pool, before any frame could bring it back.
    int resumed = 0;
    for (int i = 0; i < 32; ++i) {
        auto abandoned = Launch([&runtime, &resumed]() -> Task<> {
            auto back = SwitchToMainThread();
            co_await SwitchToThreadPool();
            // Keeps the worker busy for a moment, so the task object is likely to be gone before
            // the hop back is tried.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            co_await back;
            ++resumed;
        });
    } // each task is destroyed here, while its frame is away
    for (int frame = 0; frame < 50; ++frame) {
        runtime.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(resumed, 0);
}

TEST(TaskThreads, WorkAwayWhenItsRuntimeGoesNeverComesBackIntoIt) {
    // Declared outside the inner block because workers may still reach it after the runtime is
    // gone.
    std::atomic<int> returned{0};
    {
        testing_support::TempFolder data;
        Runtime runtime(testing_support::OptionsFor(data.path()));
        for (int i = 0; i < 16; ++i) {
            Launch([&returned]() -> Task<> {
                auto back = SwitchToMainThread();
                co_await SwitchToThreadPool();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                co_await back;
                ++returned;
            }).Forget();
        }
    } // the runtime goes while every task is still away
    // Five times the workers' 20 ms sleep, so a task that wrongly resumed would have time to show
    // up in the counter.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(returned.load(), 0);
}

// The hop back finds the runtime gone: a frame its owner still holds ends with
// OperationCanceledException, but one its owner let go of is destroyed without running any more of
// its code, not even a catch block.
TEST(TaskThreads, AFrameLetGoOfIsNotResumedWhenItsRuntimeHasGone) {
    std::atomic<bool> mayReturn{false};
    std::atomic<int> ranAfterTheHop{0};
    std::atomic<bool> frameGone{false};
    // Its destructor runs when the coroutine frame is destroyed, which lets the test see the frame
    // being freed without looking into the task.
    struct OnFrameEnd {
        std::atomic<bool>* gone;
        ~OnFrameEnd() { gone->store(true); }
    };
    {
        testing_support::TempFolder data;
        Runtime runtime(testing_support::OptionsFor(data.path()));
        // Declared after the runtime, so it is destroyed first: locals go in reverse order.
        auto task = Launch([&]() -> Task<> {
            OnFrameEnd end{&frameGone};
            auto back = SwitchToMainThread();
            co_await SwitchToThreadPool();
            while (!mayReturn.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            try {
                co_await back;
                // Counted here and in the catch block alike, so either way of running on after the
                // hop shows up as a non-zero count.
                ++ranAfterTheHop;
            } catch (const OperationCanceledException&) {
                ++ranAfterTheHop;
            }
        });
        ASSERT_FALSE(task.IsCompleted());
    } // the task lets go of its frame, then the runtime goes, both while the frame is away
    // Opened after the block has closed, which guarantees that the hop back finds both the task
    // and the runtime gone.
    mayReturn.store(true);
    for (int i = 0; i < 2000 && !frameGone.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(frameGone.load()) << "the frame is freed by the hop back";
    EXPECT_EQ(ranAfterTheHop.load(), 0);
}
