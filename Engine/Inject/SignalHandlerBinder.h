#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SignalBus.h"

namespace engine {

/// Finishes an installer handler of signal T (DiContainer::BindSignal<T>): the handler subscribes
/// to its container's signal bus when the container resolves its roots, in binding order among
/// the roots, and ends when the container is disposed.
template <class T>
class SignalHandlerBinder {
public:
    /// A handler of T for `container` (DiContainer::BindSignal makes these).
    explicit SignalHandlerBinder(DiContainer& container) : _container(&container) {}

    /// Calls `handler` with every T fired on the container's bus.
    void ToMethod(std::function<void(const T&)> handler) {
        _container->AddResolveRoot([handler = std::move(handler)](DiContainer& container) {
            auto subscription = container.Resolve<SignalBus>()->Subscribe<T>(handler);
            container.AddDisposeAction([subscription] { subscription.Dispose(); });
        });
    }
    /// Calls `handler` with every T and with the object X (std::shared_ptr<U> or Handle<U>) resolved
    /// from the container at the moment of that fire.
    template <class X>
    void ToMethod(std::function<void(const T&, X)> handler) {
        _container->AddResolveRoot([handler = std::move(handler)](DiContainer& container) {
            // The subscription ends when `container` is disposed, so the pointer outlives every call.
            DiContainer* resolver = &container;
            auto subscription = container.Resolve<SignalBus>()->Subscribe<T>(
                [resolver, handler](const T& signal) { handler(signal, resolver->template ResolveAs<X>()); });
            container.AddDisposeAction([subscription] { subscription.Dispose(); });
        });
    }

private:
    DiContainer* _container;
};

} // namespace engine
