#pragma once
#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/Reactive/Observable.h"

namespace engine {

/// The next value of a UI event stream, as an awaitable. Cancelling `token`, or the end of the
/// stream (its trigger was destroyed), ends the wait with OperationCanceledException: waiting
/// loops end quietly either way. Game thread.
template <class T>
Task<T> NextEventAsync(Observable<T> events, CancellationToken token = {}) {
    token.ThrowIfCancellationRequested();
    CompletionSource<T> next;
    ScopedDisposable subscription(events.Subscribe([next](const T& value) mutable { next.TrySetResult(value); },
                                                   [next](std::exception_ptr error) mutable { next.TrySetException(error); },
                                                   [next]() mutable { next.TrySetCanceled(); }));
    auto registration = token.Register([next]() mutable { next.TrySetCanceled(); });
    co_return co_await next;
}

} // namespace engine
