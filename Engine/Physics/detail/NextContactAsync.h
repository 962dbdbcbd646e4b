#pragma once
#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/Reactive/Observable.h"

namespace engine::detail {

/// The next value of a contact stream as an awaitable; the token's cancellation or the end of the
/// stream ends it with OperationCanceledException. Game thread.
template <class T>
Task<T> NextContactAsync(Observable<T> contacts, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    CompletionSource<T> next;
    ScopedDisposable subscription(contacts.Subscribe([next](const T& value) mutable { next.TrySetResult(value); },
                                                     [next](std::exception_ptr error) mutable { next.TrySetException(error); },
                                                     [next]() mutable { next.TrySetCanceled(); }));
    auto registration = token.Register([next]() mutable { next.TrySetCanceled(); });
    co_return co_await next;
}

} // namespace engine::detail
