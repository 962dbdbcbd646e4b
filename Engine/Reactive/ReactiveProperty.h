#pragma once
#include <memory>
#include <vector>

#include "Engine/Reactive/Observable.h"

namespace engine {

template <class T>
class ReadOnlyReactiveProperty;

/// A value with change notification: setting a value that differs (operator!=) notifies the
/// subscribers; a new subscriber receives the current value at once. Game thread.
template <class T>
class ReactiveProperty {
public:
    struct State {
        T value{};
        std::vector<detail::SinkPtr<T>> sinks;
        void Notify() {
            auto sinks = this->sinks;
            for (auto& s : sinks) s->Next(value);
        }
    };

    ReactiveProperty() : _state(std::make_shared<State>()) {}
    explicit ReactiveProperty(T initial) : ReactiveProperty() { _state->value = std::move(initial); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() {
        auto sinks = std::move(_state->sinks);
        _state->sinks.clear();
        for (auto& s : sinks) s->Completed();
    }

    /// The current value.
    const T& Value() const noexcept { return _state->value; }
    /// Sets the value; notifies only when it differs from the current one.
    void SetValue(const T& value) {
        if (!(_state->value != value)) return;
        _state->value = value;
        _state->Notify();
    }
    /// Sets the value and notifies even when it is unchanged.
    void SetValueAndForceNotify(const T& value) {
        _state->value = value;
        _state->Notify();
    }
    /// The property as a stream (current value first).
    Observable<T> AsObservable() const { return MakeObservable(_state); }
    /// Subscribes; `onNext` gets the current value at once.
    Disposable Subscribe(std::function<void(const T&)> onNext) const { return AsObservable().Subscribe(std::move(onNext)); }
    /// A read-only view sharing this property's value.
    ReadOnlyReactiveProperty<T> AsReadOnly() const;

    static Observable<T> MakeObservable(const std::shared_ptr<State>& state) {
        std::weak_ptr<State> weak = state;
        return Observable<T>([weak](detail::SinkPtr<T> sink) {
            auto s = weak.lock();
            if (!s) {
                sink->Completed();
                return Disposable();
            }
            s->sinks.push_back(sink);
            sink->Next(s->value);
            std::weak_ptr<detail::Sink<T>> weakSink = sink;
            return Disposable([weak, weakSink] {
                auto st = weak.lock();
                auto sink = weakSink.lock();
                if (st && sink) std::erase(st->sinks, sink);
            });
        });
    }

private:
    std::shared_ptr<State> _state;
};

/// A read-only view of a reactive property (or of a stream with an initial value).
template <class T>
class ReadOnlyReactiveProperty {
public:
    ReadOnlyReactiveProperty() : _state(std::make_shared<typename ReactiveProperty<T>::State>()) {}
    /// The current value.
    const T& Value() const noexcept { return _state->value; }
    /// The property as a stream (current value first).
    Observable<T> AsObservable() const { return ReactiveProperty<T>::MakeObservable(_state); }
    /// Subscribes; `onNext` gets the current value at once.
    Disposable Subscribe(std::function<void(const T&)> onNext) const { return AsObservable().Subscribe(std::move(onNext)); }

    /// A property that follows `source` (distinct until changed), starting at `initial`; it holds
    /// its subscription to `source` for as long as any copy of the view lives.
    static ReadOnlyReactiveProperty FromObservable(const Observable<T>& source, T initial = T{}) {
        ReadOnlyReactiveProperty view;
        view._state->value = std::move(initial);
        std::weak_ptr<typename ReactiveProperty<T>::State> weak = view._state;
        auto subscription = source.Subscribe([weak](const T& v) {
            auto s = weak.lock();
            if (!s || !(s->value != v)) return;
            s->value = v;
            s->Notify();
        });
        view._keepAlive = std::make_shared<ScopedDisposable>(subscription);
        return view;
    }

private:
    friend class ReactiveProperty<T>;
    explicit ReadOnlyReactiveProperty(std::shared_ptr<typename ReactiveProperty<T>::State> state) : _state(std::move(state)) {}
    std::shared_ptr<typename ReactiveProperty<T>::State> _state;
    std::shared_ptr<ScopedDisposable> _keepAlive;
};

template <class T>
ReadOnlyReactiveProperty<T> ReactiveProperty<T>::AsReadOnly() const {
    return ReadOnlyReactiveProperty<T>(_state);
}

} // namespace engine
