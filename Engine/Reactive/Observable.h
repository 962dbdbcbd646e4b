#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Core/Cancellation.h"
#include "Engine/Reactive/Disposable.h"

namespace engine {

/// The value of a stream that carries no data.
struct Unit {
    bool operator==(const Unit&) const { return true; }
};

/// What a subscriber receives: values, then at most one error or completion.
template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
};

namespace detail {
/// One subscription's receiving end: stops delivering after an error, a completion or disposal.
template <class T>
struct Sink {
    Observer<T> observer;
    bool stopped = false;
    Disposable upstream;

    void Next(const T& value) {
        if (stopped) return;
        if (observer.onNext) observer.onNext(value);
    }
    void Error(std::exception_ptr e) {
        if (stopped) return;
        stopped = true;
        auto handler = observer.onError;
        upstream.Dispose();
        if (handler) handler(e);
        else std::rethrow_exception(e); // an unhandled stream error reaches whoever raised it
    }
    void Completed() {
        if (stopped) return;
        stopped = true;
        auto handler = observer.onCompleted;
        upstream.Dispose();
        if (handler) handler();
    }
    void Stop() {
        stopped = true;
        upstream.Dispose();
    }
};
template <class T>
using SinkPtr = std::shared_ptr<Sink<T>>;

/// A teardown action that stops `sink` if it still exists (holds it weakly).
template <class T>
std::function<void()> StopLater(const SinkPtr<T>& sink) {
    std::weak_ptr<Sink<T>> weak = sink;
    return [weak] {
        if (auto s = weak.lock()) s->Stop();
    };
}
} // namespace detail

template <class T>
class Observable;

template <class T>
struct IsObservable : std::false_type {};
template <class T>
struct IsObservable<Observable<T>> : std::true_type {
    using Value = T;
};

/// A synchronous, game-thread stream of values of type T, type-erased. Cold unless made from a
/// subject: each Subscribe runs the producer afresh. Subscriptions end with Dispose(), an error
/// or a completion. Operators return new observables and leave this one unchanged.
template <class T>
class Observable {
public:
    using Producer = std::function<Disposable(detail::SinkPtr<T>)>;
    Observable() = default;
    /// A stream whose subscription runs `producer` with the subscriber's sink.
    explicit Observable(Producer producer) : _producer(std::make_shared<Producer>(std::move(producer))) {}

    /// Subscribes with callbacks; returns the subscription.
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                         std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }
    /// Subscribes an observer; returns the subscription.
    Disposable Subscribe(Observer<T> observer) const {
        auto sink = std::make_shared<detail::Sink<T>>();
        sink->observer = std::move(observer);
        if (!_producer) return Disposable();
        Disposable upstream = (*_producer)(sink);
        if (sink->stopped) upstream.Dispose();
        else sink->upstream = upstream;
        // Teardown holds sinks weakly: the source owns the chain, so nothing forms a cycle.
        return Disposable(detail::StopLater(sink));
    }
    /// Runs the producer with an existing sink (operators use it to chain).
    Disposable SubscribeSink(const detail::SinkPtr<T>& sink) const {
        return _producer ? (*_producer)(sink) : Disposable();
    }

    /// Each value mapped through `f`.
    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<U> Select(F f) const {
        auto source = *this;
        return Observable<U>([source, f](detail::SinkPtr<U> down) {
            auto up = Forward<U>(down, [f, down](const T& v) { down->Next(f(v)); });
            return source.SubscribeSink(up);
        });
    }
    /// Only the values for which `predicate` is true.
    template <class F>
    Observable<T> Where(F predicate) const {
        auto source = *this;
        return Observable<T>([source, predicate](detail::SinkPtr<T> down) {
            auto up = Forward<T>(down, [predicate, down](const T& v) {
                if (predicate(v)) down->Next(v);
            });
            return source.SubscribeSink(up);
        });
    }
    /// The first `count` values, then completion (count 0: completes at once).
    Observable<T> Take(int count) const {
        auto source = *this;
        return Observable<T>([source, count](detail::SinkPtr<T> down) {
            if (count <= 0) {
                down->Completed();
                return Disposable();
            }
            auto left = std::make_shared<int>(count);
            auto up = Forward<T>(down, [left, down](const T& v) {
                if (*left <= 0) return;
                --*left;
                down->Next(v);
                if (*left == 0) down->Completed();
            });
            return source.SubscribeSink(up);
        });
    }
    /// The first value, then completion; completing without a value is an error.
    Observable<T> First() const {
        auto source = *this;
        return Observable<T>([source](detail::SinkPtr<T> down) {
            auto up = std::make_shared<detail::Sink<T>>();
            up->observer.onNext = [down](const T& v) {
                down->Next(v);
                down->Completed();
            };
            up->observer.onError = [down](std::exception_ptr e) { down->Error(e); };
            up->observer.onCompleted = [down] {
                down->Error(std::make_exception_ptr(std::logic_error("Sequence contains no elements.")));
            };
            down->upstream = Disposable(detail::StopLater(up));
            return source.SubscribeSink(up);
        });
    }
    /// All values but the first `count`.
    Observable<T> Skip(int count) const {
        auto source = *this;
        return Observable<T>([source, count](detail::SinkPtr<T> down) {
            auto skipped = std::make_shared<int>(0);
            auto up = Forward<T>(down, [skipped, count, down](const T& v) {
                if (*skipped < count) {
                    ++*skipped;
                    return;
                }
                down->Next(v);
            });
            return source.SubscribeSink(up);
        });
    }
    /// The values until `other` emits its first value; then completion.
    template <class U>
    Observable<T> TakeUntil(Observable<U> other) const {
        auto source = *this;
        return Observable<T>([source, other](detail::SinkPtr<T> down) {
            auto trigger = other.Subscribe([down](const U&) { down->Completed(); },
                                           [down](std::exception_ptr e) { down->Error(e); });
            if (down->stopped) return trigger;
            auto up = Forward<T>(down, [down](const T& v) { down->Next(v); });
            auto main = source.SubscribeSink(up);
            auto stopUp = detail::StopLater(up);
            return Disposable([trigger, main, stopUp] {
                stopUp();
                main.Dispose();
                trigger.Dispose();
            });
        });
    }
    /// `value` first, then the source's values.
    Observable<T> StartWith(T value) const {
        auto source = *this;
        return Observable<T>([source, value](detail::SinkPtr<T> down) {
            down->Next(value);
            if (down->stopped) return Disposable();
            auto up = Forward<T>(down, [down](const T& v) { down->Next(v); });
            return source.SubscribeSink(up);
        });
    }
    /// When the source completes (after its last value), the stream `f(last value)` follows.
    template <class F, class R = std::invoke_result_t<F, const T&>>
    R ContinueWith(F f) const {
        using U = typename IsObservable<R>::Value;
        auto source = *this;
        return R([source, f](detail::SinkPtr<U> down) {
            auto last = std::make_shared<std::optional<T>>();
            auto next = std::make_shared<Disposable>();
            auto up = std::make_shared<detail::Sink<T>>();
            up->observer.onNext = [last](const T& v) { *last = v; };
            up->observer.onError = [down](std::exception_ptr e) { down->Error(e); };
            up->observer.onCompleted = [down, last, next, f] {
                if (!*last) {
                    down->Completed();
                    return;
                }
                auto inner = std::make_shared<detail::Sink<U>>();
                inner->observer.onNext = [down](const U& v) { down->Next(v); };
                inner->observer.onError = [down](std::exception_ptr e) { down->Error(e); };
                inner->observer.onCompleted = [down] { down->Completed(); };
                auto d = f(**last).SubscribeSink(inner);
                auto stopInner = detail::StopLater(inner);
                *next = Disposable([stopInner, d] {
                    stopInner();
                    d.Dispose();
                });
            };
            auto main = source.SubscribeSink(up);
            auto stopUp = detail::StopLater(up);
            std::weak_ptr<Disposable> weakNext = next;
            return Disposable([stopUp, main, weakNext] {
                stopUp();
                main.Dispose();
                if (auto n = weakNext.lock()) n->Dispose();
            });
        });
    }
    /// For a stream of streams: the values of the newest inner stream; completes when the outer
    /// and the current inner stream have completed.
    auto Switch() const
        requires IsObservable<T>::value
    {
        using U = typename IsObservable<T>::Value;
        auto source = *this;
        return Observable<U>([source](detail::SinkPtr<U> down) {
            struct SwitchState {
                std::shared_ptr<detail::Sink<U>> inner;
                Disposable innerSubscription;
                bool outerDone = false;
                bool innerDone = true;
            };
            auto state = std::make_shared<SwitchState>();
            auto up = std::make_shared<detail::Sink<T>>();
            up->observer.onNext = [state, down](const T& stream) {
                if (state->inner) state->inner->Stop();
                state->innerSubscription.Dispose();
                auto inner = std::make_shared<detail::Sink<U>>();
                state->inner = inner;
                state->innerDone = false;
                std::weak_ptr<detail::Sink<U>> weakInner = inner;
                std::weak_ptr<SwitchState> weakState = state;
                inner->observer.onNext = [down](const U& v) { down->Next(v); };
                inner->observer.onError = [down](std::exception_ptr e) { down->Error(e); };
                inner->observer.onCompleted = [weakState, down, weakInner] {
                    auto st = weakState.lock();
                    if (!st || st->inner != weakInner.lock()) return;
                    st->innerDone = true;
                    if (st->outerDone) down->Completed();
                };
                state->innerSubscription = stream.SubscribeSink(inner);
            };
            up->observer.onError = [down](std::exception_ptr e) { down->Error(e); };
            up->observer.onCompleted = [state, down] {
                state->outerDone = true;
                if (state->innerDone) down->Completed();
            };
            auto outer = source.SubscribeSink(up);
            std::weak_ptr<SwitchState> weakState = state;
            auto stopUp = detail::StopLater(up);
            return Disposable([weakState, stopUp, outer] {
                stopUp();
                outer.Dispose();
                if (auto st = weakState.lock()) {
                    if (st->inner) st->inner->Stop();
                    st->innerSubscription.Dispose();
                    st->inner.reset();
                }
            });
        });
    }
    /// Calls `action` with each value before passing it on.
    template <class F>
    Observable<T> Do(F action) const {
        return Select([action](const T& v) {
            action(v);
            return v;
        });
    }
    /// Each value replaced by Unit.
    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

private:
    template <class D, class F>
    static detail::SinkPtr<T> Forward(const detail::SinkPtr<D>& down, F onNext) {
        auto up = std::make_shared<detail::Sink<T>>();
        up->observer.onNext = std::move(onNext);
        up->observer.onError = [down](std::exception_ptr e) { down->Error(e); };
        up->observer.onCompleted = [down] { down->Completed(); };
        down->upstream = Disposable(detail::StopLater(up));
        return up;
    }

    std::shared_ptr<Producer> _producer;
};

/// The values of every stream in `streams`, as they come; completes when all have completed.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> streams) {
    return Observable<T>([streams](detail::SinkPtr<T> down) {
        auto open = std::make_shared<std::size_t>(streams.size());
        auto subscriptions = std::make_shared<std::vector<Disposable>>();
        if (streams.empty()) down->Completed();
        for (auto& stream : streams) {
            if (down->stopped) break;
            auto up = std::make_shared<detail::Sink<T>>();
            up->observer.onNext = [down](const T& v) { down->Next(v); };
            up->observer.onError = [down](std::exception_ptr e) { down->Error(e); };
            up->observer.onCompleted = [down, open] {
                if (--*open == 0) down->Completed();
            };
            auto d = stream.SubscribeSink(up);
            auto stopUp = detail::StopLater(up);
            subscriptions->push_back(Disposable([stopUp, d] {
                stopUp();
                d.Dispose();
            }));
        }
        return Disposable([subscriptions] {
            for (auto& d : *subscriptions) d.Dispose();
        });
    });
}

/// Merge of two or more streams of one type.
template <class T, class... More>
Observable<T> Merge(Observable<T> first, Observable<T> second, More... more) {
    return Merge(std::vector<Observable<T>>{std::move(first), std::move(second), std::move(more)...});
}

/// A stream that emits `value` and completes.
template <class T>
Observable<T> Return(T value) {
    return Observable<T>([value](detail::SinkPtr<T> down) {
        down->Next(value);
        down->Completed();
        return Disposable();
    });
}

/// A stream that never emits.
template <class T>
Observable<T> Never() {
    return Observable<T>([](detail::SinkPtr<T>) { return Disposable(); });
}

/// A stream that completes at once.
template <class T>
Observable<T> Empty() {
    return Observable<T>([](detail::SinkPtr<T> down) {
        down->Completed();
        return Disposable();
    });
}

} // namespace engine
