/*
 * Drives the reactive streams through subjects, operators, frame sources and task-backed streams,
 * and compares what handlers collected with the exact expected sequence. Values pushed with OnNext
 * reach the handlers during that call, so those tests assert right after it. Streams tied to game
 * time move on only when the test runs Frame or Frames from the fixture. Several tests also check
 * that a finished, switched or cancelled subscription has left its source, through HasObservers.
 * Handlers capture test locals by reference, so a subscription must not deliver after its test has
 * returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Async/Async.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Reactive/Reactive.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
using Streams = testing_support::RuntimeTest;
// An empty behaviour, needed only as a component whose lifetime a subscription can be bound to.
struct Listener : Behaviour {};
}

TEST_F(Streams, SubjectsDeliverInSubscriptionOrderAndLateSubscribersWait) {
    Subject<int> subject;
    std::vector<std::string> got;
    Disposable second;
    auto first = subject.Subscribe([&](const int& v) {
        got.push_back("a" + std::to_string(v));
        // Passes only for value 1 while the handle is disposed, so the nested subscription is made
        // once, in the middle of a delivery.
        if (!second.IsDisposed() || v != 1) return;
        second = subject.Subscribe([&](const int& w) { got.push_back("b" + std::to_string(w)); });
    });
    // A dummy handle is disposed up front so that IsDisposed() is true when value 1 arrives and
    // the guard above lets the nested subscription through.
    second = Disposable([] {});
    second.Dispose();
    subject.OnNext(1);
    subject.OnNext(2);
    first.Dispose();
    subject.OnNext(3);
    // There is no "b1", because a subscriber added while 1 is being delivered waits for the next
    // value. "a2" comes before "b2" by subscription order, and 3 reaches only b since a was
    // disposed.
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "a2", "b2", "b3"}));
}

TEST_F(Streams, ReactivePropertiesNotifyOnChangeAndGreetNewSubscribers) {
    ReactiveProperty<int> combo(0);
    auto view = combo.AsReadOnly();
    std::vector<int> got;
    auto subscription = view.Subscribe([&](const int& v) { got.push_back(v); });
    combo.SetValue(0);
    combo.SetValue(1);
    combo.SetValue(1);
    combo.SetValueAndForceNotify(1);
    // The 0 is the greeting sent on subscribing. SetValue(0) and the second SetValue(1) equal the
    // current value and send nothing, so the last 1 comes from the forced notification.
    EXPECT_EQ(got, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(view.Value(), 1);
}

TEST_F(Streams, OneShotSubjectReplaysItsValueToLaterSubscribers) {
    AsyncSubject<std::string> result;
    std::vector<std::string> got;
    int completions = 0;
    result.AsObservable().Subscribe([&](const std::string& v) { got.push_back(v); }, {}, [&] { ++completions; });
    result.OnNext("cut");
    // The value is held back until completion, and only then do subscribers receive it.
    EXPECT_TRUE(got.empty());
    result.OnCompleted();
    result.AsObservable().Subscribe([&](const std::string& v) { got.push_back("late " + v); }, {}, [&] { ++completions; });
    EXPECT_EQ(got, (std::vector<std::string>{"cut", "late cut"}));
    EXPECT_EQ(completions, 2);
}

TEST_F(Streams, OperatorsCompose) {
    Subject<int> numbers;
    Subject<Unit> stop;
    std::vector<int> got;
    bool completed = false;
    numbers.AsObservable()
        .Where([](int v) { return v % 2 == 0; })
        .Select([](int v) { return v * 10; })
        .Skip(1)
        .StartWith(-1)
        .TakeUntil(stop.AsObservable())
        .Subscribe([&](const int& v) { got.push_back(v); }, {}, [&] { completed = true; });
    // Of 0 to 6 the filter keeps 0, 2, 4, 6, which become 0, 20, 40, 60, and Skip(1) drops the 0.
    // StartWith sits after Skip, so its -1 is not the value skipped.
    for (int i = 0; i < 7; ++i) numbers.OnNext(i);
    stop.OnNext(Unit{});
    // This would arrive as 80 if the stop signal had not already completed the chain.
    numbers.OnNext(8);
    EXPECT_EQ(got, (std::vector<int>{-1, 20, 40, 60}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(numbers.HasObservers()) << "completion unsubscribes from the source";

    std::vector<int> merged;
    Subject<int> a, b;
    auto m = Merge(a.AsObservable(), b.AsObservable()).Take(3).Subscribe([&](const int& v) { merged.push_back(v); });
    a.OnNext(1);
    b.OnNext(2);
    a.OnNext(3);
    // Take(3) counts values across both sources, so it is used up by 1, 2 and 3 and this one is
    // dropped.
    b.OnNext(4);
    EXPECT_EQ(merged, (std::vector<int>{1, 2, 3}));
}

TEST_F(Streams, SwitchFollowsTheNewestInnerStream) {
    Subject<Observable<int>> outer;
    Subject<int> first, second;
    std::vector<int> got;
    outer.AsObservable().Switch().Subscribe([&](const int& v) { got.push_back(v); });
    outer.OnNext(first.AsObservable());
    first.OnNext(1);
    outer.OnNext(second.AsObservable());
    // The outer stream has moved on to the second inner stream, so this 2 must not come through.
    first.OnNext(2);
    second.OnNext(3);
    EXPECT_EQ(got, (std::vector<int>{1, 3}));
    EXPECT_FALSE(first.HasObservers());
}

TEST_F(Streams, FrameSourcesAndTimersRunOnGameTime) {
    int updates = 0;
    auto every = EveryUpdate().Subscribe([&](const long&) { ++updates; });
    int fired = 0;
    Timer(0.1f).Subscribe([&](const long&) { ++fired; });
    int value = 0;
    std::vector<int> seen;
    auto watch = EveryValueChanged<int>([&] { return value; }).Subscribe([&](const int& v) { seen.push_back(v); });
    // Four frames make 0.08 s, short of the 0.1 s timer. The next three bring the total to 0.14 s,
    // and the timer fires once.
    Frames(4, 0.02f);
    EXPECT_EQ(fired, 0);
    value = 3;
    Frames(3, 0.02f);
    EXPECT_EQ(fired, 1);
    every.Dispose();
    Frames(2, 0.02f);
    // 4 + 3 frames ran before Dispose; the last two are not counted.
    EXPECT_EQ(updates, 7);
    // The first look at the watched value reports 0, and after that only the change to 3 is
    // reported, however many frames pass.
    EXPECT_EQ(seen, (std::vector<int>{0, 3}));
}

TEST_F(Streams, ColdTaskStreamsStartPerSubscriptionAndCancelOnDispose) {
    int started = 0;
    bool cancelled = false;
    auto attack = FromTask<int>([&](CancellationToken token) -> Task<int> {
        ++started;
        try {
            co_await Delay(100, false, token);
        } catch (const OperationCanceledException&) {
            cancelled = true;
            // Rethrowing lets the task end as cancelled; without it the body would run on to
            // co_return 5.
            throw;
        }
        co_return 5;
    });
    EXPECT_EQ(started, 0) << "cold: nothing runs before a subscription";
    std::vector<int> got;
    bool completed = false;
    auto first = attack.Subscribe([&](const int& v) { got.push_back(v); }, {}, [&] { completed = true; });
    Frames(10, 0.02f);
    EXPECT_EQ(got, std::vector<int>{5});
    EXPECT_TRUE(completed);
    auto second = attack.Subscribe([&](const int& v) { got.push_back(v); });
    // Disposing while the body is suspended in Delay cancels its token, and the catch block has
    // run by the time the checks below read the flag, with no frame in between.
    second.Dispose();
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(cancelled);
    Frames(10, 0.02f);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(Streams, AwaitingTheNextValueAndBindingToAComponent) {
    Subject<int> hits;
    CancellationTokenSource source;
    int got = 0;
    auto task = Launch([&]() -> Task<> { got = co_await NextValueTask(hits.AsObservable(), source.Token()); });
    // The task has already subscribed when Launch returns, and it resumes inside this call, so the
    // result can be checked without running a frame.
    hits.OnNext(9);
    EXPECT_EQ(got, 9);
    auto cancelled = Launch([&]() -> Task<> { co_await NextValueTask(hits.AsObservable(), source.Token()); });
    source.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_FALSE(hits.HasObservers());

    auto* object = SceneObject::Create("listener");
    auto* component = object->AddComponent<Listener>();
    int received = 0;
    // The returned handle is not kept; the component's destruction is what ends this subscription.
    hits.Subscribe([&](const int&) { ++received; }).AddTo(component);
    hits.OnNext(1);
    Object::Destroy(object);
    Frame();
    hits.OnNext(2);
    EXPECT_EQ(received, 1);
}

TEST_F(Streams, EveryUpdateSubscribedDuringTheUpdatePhaseStartsInTheNextFrame) {
    struct Subscriber : Behaviour {
        std::function<void()> once;
        void Update() override {
            // The exchange empties the member before the callback runs, so later Updates find
            // nothing to call and the subscription is made in a single frame.
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto* subscriber = SceneObject::Create("subscriber")->AddComponent<Subscriber>();
    Frame();
    std::vector<long> fromUpdate, outer, inner;
    Disposable innerSubscription;
    subscriber->once = [&] {
        EveryUpdate().Subscribe([&](const long& frame) { fromUpdate.push_back(frame); }).AddTo(subscriber);
    };
    auto outerSubscription = EveryUpdate().Subscribe([&](const long& frame) {
        outer.push_back(frame);
        // Subscribes on the first value only; otherwise each frame would add another inner stream.
        if (outer.size() == 1)
            innerSubscription = EveryUpdate().Subscribe([&](const long& f) { inner.push_back(f); });
    });
    Frame();
    EXPECT_TRUE(fromUpdate.empty()) << "subscribed inside a behaviour's Update";
    EXPECT_TRUE(inner.empty()) << "subscribed inside a stream handler";
    Frame();
    // outer.back() is now the second frame's number, so both late streams hold exactly one value,
    // from the same frame the outer stream last saw.
    EXPECT_EQ(fromUpdate, (std::vector<long>{outer.back()}));
    EXPECT_EQ(inner, (std::vector<long>{outer.back()}));
    innerSubscription.Dispose();
    outerSubscription.Dispose();
}

TEST_F(Streams, ATimerThatFiresCostsNoLaterStreamAFrame) {
    // This timer comes first and ends while the frames below run. Its removal must not make the
    // stream subscribed after it miss one of the three updates.
    auto timer = Timer(0.0f).Subscribe([](const long&) {});
    int updates = 0;
    auto every = EveryUpdate().Subscribe([&](const long&) { ++updates; });
    Frames(3);
    EXPECT_EQ(updates, 3);
    every.Dispose();
}
