#pragma once
#include <functional>
#include <memory>

#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/FramePhase.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Reactive/Observable.h"

namespace engine {

/// A value every frame in `phase` (after that phase's behaviours), from the next run of it on.
Observable<long> EveryFrameIn(FramePhase phase);
/// The frame count, every update phase.
inline Observable<long> EveryUpdate() { return EveryFrameIn(FramePhase::Update); }
/// The frame count, at the end of every frame (after all updates).
inline Observable<long> EveryEndOfFrame() { return EveryFrameIn(FramePhase::EndOfFrame); }
/// One value after `seconds` of scaled game time (checked in the update phase), then completion.
Observable<long> Timer(float seconds);
/// A value every `seconds` of scaled game time.
Observable<long> Interval(float seconds);

/// Watches `getter` once per update phase and emits its value when it differs from the last one
/// seen; the first value comes at subscription.
template <class T>
Observable<T> EveryValueChanged(std::function<T()> getter) {
    return Observable<T>([getter](detail::SinkPtr<T> sink) {
        auto last = std::make_shared<T>(getter());
        sink->Next(*last);
        if (sink->stopped) return Disposable();
        return EveryUpdate().Subscribe([getter, last, sink](const long&) {
            T now = getter();
            if (now != *last) {
                *last = now;
                sink->Next(now);
            }
        });
    });
}

/// A cold stream made from a task: each subscription starts `factory` with its own cancellation
/// token, emits the task's result and completes when the task ends (an error ends the stream
/// with it; cancellation ends it quietly); disposing the subscription cancels the token.
template <class T>
Observable<T> FromTask(std::function<Task<T>(CancellationToken)> factory) {
    return Observable<T>([factory](detail::SinkPtr<T> sink) {
        auto source = std::make_shared<CancellationTokenSource>();
        auto run = [](std::function<Task<T>(CancellationToken)> f, std::shared_ptr<CancellationTokenSource> cts,
                      detail::SinkPtr<T> s) -> Task<> {
            try {
                T value = co_await f(cts->Token());
                s->Next(value);
                s->Completed();
            } catch (const OperationCanceledException&) {
                s->Stop();
            } catch (...) {
                s->Error(std::current_exception());
            }
        };
        run(factory, source, sink).Forget();
        return Disposable([source] { source->Cancel(); });
    });
}

/// A cold stream of Unit from a task without a result (see FromTask).
Observable<Unit> FromTask(std::function<Task<>(CancellationToken)> factory);

/// Waits for the next value of `stream`; cancelling `token` ends the wait with
/// OperationCanceledException, and a stream that completes first fails the wait with
/// InvalidOperationException.
template <class T>
Task<T> NextValueTask(Observable<T> stream, CancellationToken token = {}) {
    CompletionSource<T> source;
    auto subscription = stream.First().Subscribe(
        [source](const T& v) mutable { source.TrySetResult(v); },
        [source](std::exception_ptr e) mutable {
            try {
                std::rethrow_exception(e);
            } catch (const std::logic_error& error) {
                source.TrySetException(std::make_exception_ptr(InvalidOperationException(error.what())));
            } catch (...) {
                source.TrySetException(e);
            }
        });
    auto registration = token.Register([source]() mutable { source.TrySetCanceled(); });
    ScopedDisposable scoped(subscription);
    co_return co_await source;
}

} // namespace engine
