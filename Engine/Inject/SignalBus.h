#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Inject/SignalDeclaration.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/Reactive/Observable.h"

namespace engine {

class DiContainer;

namespace detail {
/// The shared state of one signal bus; streams and waits hold it, not the bus object.
struct SignalBusState {
    std::shared_ptr<SignalBusState> parent;
    std::unordered_map<std::type_index, std::shared_ptr<SignalDeclaration>> declarations;
    /// The same declarations in the order they were made.
    std::vector<std::shared_ptr<const SignalDeclaration>> declarationOrder;
    /// Receivers subscribed through this bus, wherever their signal is declared.
    std::vector<std::pair<std::weak_ptr<SignalReceiver>, std::weak_ptr<SignalDeclaration>>> own;
    bool disposed = false;
};
} // namespace detail

/// Typed signals of one container. A signal type is declared on a bus; a bus hands the types it
/// does not declare to its parent's bus, so a scene's bus reaches the project's declarations too.
/// Delivery is synchronous and in subscription order; a receiver added during a delivery does not
/// get that signal, and one removed during it no longer gets it. Every subscription made through
/// a bus ends when that bus is disposed (with its container). Game thread only.
class SignalBus {
public:
    /// A bus whose undeclared types go to `parent` (null: none).
    explicit SignalBus(std::shared_ptr<SignalBus> parent = nullptr);
    /// Disposes the bus (see Dispose).
    ~SignalBus();
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    /// Installs the signal bus in `container` and in every container made under it from now on:
    /// each gets a bus of its own, the child of the bus above, disposed with its container. Throws
    /// InvalidOperationException when `container` has a bus already or has been resolved.
    static void Install(DiContainer& container);

    /// Declares T on this bus. A fire of T while nothing receives it logs a warning, unless the
    /// declaration is made OptionalSubscriber(). Throws InvalidOperationException when T is declared
    /// on this bus already or the bus has been disposed.
    template <class T>
    SignalDeclaration& DeclareSignal() {
        return Declare(typeid(T));
    }
    /// Whether T is declared on this bus or a parent's.
    template <class T>
    bool IsDeclared() const {
        return FindDeclaration(*_state, typeid(T)) != nullptr;
    }

    /// One signal type declared on a bus, as declaredSignals() reports it.
    struct DeclaredSignal {
        std::type_index type;
        std::string name;
        bool optionalSubscriber;
    };
    /// The signal types declared on this bus itself (not on a parent's), in the order they were
    /// declared, each with whether it may be fired without a receiver. A snapshot; read-only.
    std::vector<DeclaredSignal> declaredSignals() const;

    /// Delivers `signal` at once, inside this call, to every current receiver of T in the order they
    /// subscribed. An error thrown by a receiver is logged and the later receivers still get the
    /// signal. Throws InvalidOperationException when T is not declared; does nothing once the bus
    /// has been disposed.
    template <class T>
    void Fire(const T& signal) {
        FireErased(_state, typeid(T), &signal);
    }
    /// Calls `receiver` with every T fired from now on, until the returned subscription is disposed
    /// or this bus is disposed. Throws InvalidOperationException when T is not declared.
    template <class T>
    Disposable Subscribe(std::function<void(const T&)> receiver) {
        return SubscribeErased(
            _state, typeid(T), [receiver = std::move(receiver)](const void* s) { receiver(*static_cast<const T*>(s)); },
            {});
    }
    /// Every T fired after a subscription to the stream, in the receivers' order like Subscribe.
    /// Subscribing throws InvalidOperationException when T is not declared; the subscriptions end,
    /// without completion, when the bus is disposed.
    template <class T>
    Observable<T> GetStream() const {
        std::weak_ptr<detail::SignalBusState> weak = _state;
        return Observable<T>([weak](detail::SinkPtr<T> sink) {
            auto state = weak.lock();
            if (!state) return Disposable();
            return SubscribeErased(
                state, typeid(T), [sink](const void* s) { sink->Next(*static_cast<const T*>(s)); }, {});
        });
    }
    /// Completes with the first T fired after this call. Ends with OperationCanceledException when
    /// `token` fires first or the bus is disposed first; fails with InvalidOperationException when T
    /// is not declared.
    template <class T>
    Task<T> NextSignalTask(CancellationToken token = {}) {
        return NextSignal<T>(_state, std::move(token));
    }

    /// Ends every subscription made through this bus and every receiver of the signals declared on
    /// it; waits still pending end with OperationCanceledException. Later calls do nothing.
    void Dispose();
    /// Whether Dispose has run.
    bool disposed() const noexcept { return _state->disposed; }

private:
    using State = detail::SignalBusState;
    SignalDeclaration& Declare(std::type_index type);
    static std::shared_ptr<SignalDeclaration> FindDeclaration(const State& state, std::type_index type);
    static std::shared_ptr<SignalDeclaration> RequireDeclaration(const State& state, std::type_index type);
    static void FireErased(const std::shared_ptr<State>& state, std::type_index type, const void* signal);
    static Disposable SubscribeErased(const std::shared_ptr<State>& state, std::type_index type,
                                      std::function<void(const void*)> call, std::function<void()> onEnd);

    template <class T>
    static Task<T> NextSignal(std::shared_ptr<State> state, CancellationToken token) {
        token.ThrowIfCancellationRequested();
        CompletionSource<T> source;
        ScopedDisposable subscription(SubscribeErased(
            state, typeid(T),
            [source](const void* s) mutable { source.TrySetResult(*static_cast<const T*>(s)); },
            [source]() mutable { source.TrySetCanceled(); }));
        auto registration = token.Register([source]() mutable { source.TrySetCanceled(); });
        co_return co_await source;
    }

    std::shared_ptr<State> _state;
};

} // namespace engine
