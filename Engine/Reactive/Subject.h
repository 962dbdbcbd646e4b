#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Reactive/Observable.h"

namespace engine {

namespace detail {
/// The subscribers of a subject and how it ended; shared by Subject and AsyncSubject.
template <class T>
struct SubjectState {
    std::vector<SinkPtr<T>> sinks;
    bool completed = false;
    std::exception_ptr error;
    std::optional<T> last; // AsyncSubject's remembered value

    /// Marks the subject ended and hands over the subscribers present now.
    std::vector<SinkPtr<T>> End(std::exception_ptr e = nullptr) {
        completed = true;
        error = e;
        auto taken = std::move(sinks);
        sinks.clear();
        return taken;
    }
    /// Ends `sink` the way the subject ended: with its error, or with `onCompleted(sink)`.
    template <class F>
    void Replay(const SinkPtr<T>& sink, F onCompleted) {
        if (error) sink->Error(error);
        else onCompleted(sink);
    }
    /// Adds a subscriber; the returned teardown removes it (both held weakly).
    static Disposable Add(const std::shared_ptr<SubjectState>& state, const SinkPtr<T>& sink) {
        state->sinks.push_back(sink);
        std::weak_ptr<SubjectState> weak = state;
        std::weak_ptr<Sink<T>> weakSink = sink;
        return Disposable([weak, weakSink] {
            auto s = weak.lock();
            auto k = weakSink.lock();
            if (s && k) std::erase(s->sinks, k);
        });
    }
    /// Ends the remaining subscriptions silently (the subject is going away).
    void StopAll() {
        auto taken = std::move(sinks);
        for (auto& sink : taken) sink->Stop();
    }
};
} // namespace detail

/// A hot stream fed by hand: every value goes to the subscribers present at that moment, in
/// subscription order (a subscriber added during a delivery gets the next value, not this one).
/// After OnCompleted or OnError, new subscribers get that end at once. Game thread.
template <class T>
class Subject {
    using State = detail::SubjectState<T>;

public:
    Subject() : _state(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    /// Ends the remaining subscriptions silently.
    ~Subject() { _state->StopAll(); }

    /// Delivers `value` to the current subscribers.
    void OnNext(const T& value) {
        if (_state->completed) return;
        auto sinks = _state->sinks;
        for (auto& sink : sinks) sink->Next(value);
    }
    /// Ends every subscription with `error`.
    void OnError(std::exception_ptr error) {
        if (_state->completed) return;
        for (auto& sink : _state->End(error)) sink->Error(error);
    }
    /// Completes every subscription.
    void OnCompleted() {
        if (_state->completed) return;
        for (auto& sink : _state->End()) sink->Completed();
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
                state->Replay(sink, [](const detail::SinkPtr<T>& s) { s->Completed(); });
                return Disposable();
            }
            return State::Add(state, sink);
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
    using State = detail::SubjectState<T>;

public:
    AsyncSubject() : _state(std::make_shared<State>()) {}
    AsyncSubject(const AsyncSubject&) = delete;
    AsyncSubject& operator=(const AsyncSubject&) = delete;
    /// Ends the remaining subscriptions silently.
    ~AsyncSubject() { _state->StopAll(); }

    /// Remembers `value` (the last one before completion wins).
    void OnNext(const T& value) {
        if (!_state->completed) _state->last = value;
    }
    /// Publishes the remembered value and completion to every subscriber.
    void OnCompleted() {
        if (_state->completed) return;
        auto state = _state;
        for (auto& sink : state->End()) Publish(*state, sink);
    }
    /// Ends every subscription with `error`.
    void OnError(std::exception_ptr error) {
        if (_state->completed) return;
        for (auto& sink : _state->End(error)) sink->Error(error);
    }
    /// Whether OnCompleted or OnError has run.
    bool IsCompleted() const { return _state->completed; }
    /// The subject as a stream.
    Observable<T> AsObservable() const {
        auto state = _state;
        return Observable<T>([state](detail::SinkPtr<T> sink) {
            if (state->completed) {
                state->Replay(sink, [&](const detail::SinkPtr<T>& s) { Publish(*state, s); });
                return Disposable();
            }
            return State::Add(state, sink);
        });
    }

private:
    static void Publish(State& state, const detail::SinkPtr<T>& sink) {
        if (state.last) sink->Next(*state.last);
        sink->Completed();
    }
    std::shared_ptr<State> _state;
};

} // namespace engine
