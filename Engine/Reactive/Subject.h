#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Reactive/Observable.h"

namespace engine {

/// A hot stream fed by hand: every value goes to the subscribers present at that moment, in
/// subscription order (a subscriber added during a delivery gets the next value, not this one).
/// After OnCompleted or OnError, new subscribers get that end at once. Game thread.
template <class T>
class Subject {
    struct State {
        std::vector<detail::SinkPtr<T>> sinks;
        bool completed = false;
        std::exception_ptr error;
    };

public:
    Subject() : _state(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    /// Ends the remaining subscriptions silently.
    ~Subject() {
        auto sinks = std::move(_state->sinks);
        for (auto& sink : sinks) sink->Stop();
    }

    /// Delivers `value` to the current subscribers.
    void OnNext(const T& value) {
        if (_state->completed) return;
        auto sinks = _state->sinks;
        for (auto& sink : sinks) sink->Next(value);
    }
    /// Ends every subscription with `error`.
    void OnError(std::exception_ptr error) {
        if (_state->completed) return;
        _state->completed = true;
        _state->error = error;
        auto sinks = std::move(_state->sinks);
        _state->sinks.clear();
        for (auto& sink : sinks) sink->Error(error);
    }
    /// Completes every subscription.
    void OnCompleted() {
        if (_state->completed) return;
        _state->completed = true;
        auto sinks = std::move(_state->sinks);
        _state->sinks.clear();
        for (auto& sink : sinks) sink->Completed();
    }
    /// Whether anyone is subscribed.
    bool HasObservers() const { return !_state->sinks.empty(); }
    /// The subject as a stream.
    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = _state;
        return Observable<T>([weak](detail::SinkPtr<T> sink) {
            auto state = weak.lock();
            if (!state) {
                sink->Completed();
                return Disposable();
            }
            if (state->completed) {
                if (state->error) sink->Error(state->error);
                else sink->Completed();
                return Disposable();
            }
            state->sinks.push_back(sink);
            std::weak_ptr<detail::Sink<T>> weakSink = sink;
            return Disposable([weak, weakSink] {
                auto s = weak.lock();
                auto sink = weakSink.lock();
                if (s && sink) std::erase(s->sinks, sink);
            });
        });
    }
    /// Subscribes to the subject directly.
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                         std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

private:
    std::shared_ptr<State> _state;
};

/// A one-shot subject: it keeps the last value given before OnCompleted and hands that single value
/// (then completion) to every subscriber, also to those that come later.
template <class T>
class AsyncSubject {
    struct State {
        std::vector<detail::SinkPtr<T>> sinks;
        std::optional<T> value;
        bool completed = false;
        std::exception_ptr error;
    };

public:
    AsyncSubject() : _state(std::make_shared<State>()) {}
    AsyncSubject(const AsyncSubject&) = delete;
    AsyncSubject& operator=(const AsyncSubject&) = delete;
    /// Ends the remaining subscriptions silently.
    ~AsyncSubject() {
        auto sinks = std::move(_state->sinks);
        for (auto& sink : sinks) sink->Stop();
    }

    /// Remembers `value` (the last one before completion wins).
    void OnNext(const T& value) {
        if (!_state->completed) _state->value = value;
    }
    /// Publishes the remembered value and completion to every subscriber.
    void OnCompleted() {
        if (_state->completed) return;
        _state->completed = true;
        auto sinks = std::move(_state->sinks);
        _state->sinks.clear();
        for (auto& sink : sinks) Publish(sink);
    }
    /// Ends every subscription with `error`.
    void OnError(std::exception_ptr error) {
        if (_state->completed) return;
        _state->completed = true;
        _state->error = error;
        auto sinks = std::move(_state->sinks);
        _state->sinks.clear();
        for (auto& sink : sinks) sink->Error(error);
    }
    /// Whether OnCompleted or OnError has run.
    bool IsCompleted() const { return _state->completed; }
    /// The subject as a stream.
    Observable<T> AsObservable() const {
        auto state = _state;
        return Observable<T>([state](detail::SinkPtr<T> sink) {
            if (state->completed) {
                if (state->error) sink->Error(state->error);
                else Publish(sink, state);
                return Disposable();
            }
            state->sinks.push_back(sink);
            std::weak_ptr<State> weak = state;
            std::weak_ptr<detail::Sink<T>> weakSink = sink;
            return Disposable([weak, weakSink] {
                auto s = weak.lock();
                auto sink = weakSink.lock();
                if (s && sink) std::erase(s->sinks, sink);
            });
        });
    }

private:
    void Publish(const detail::SinkPtr<T>& sink) { Publish(sink, _state); }
    static void Publish(const detail::SinkPtr<T>& sink, const std::shared_ptr<State>& state) {
        if (state->value) sink->Next(*state->value);
        sink->Completed();
    }
    std::shared_ptr<State> _state;
};

} // namespace engine
