#pragma once
#include "Engine/Inject/DiContainer.h"

namespace engine {

/// Handed to Injectable::InjectFields: `inject(_field)` fills one field from the container that is
/// injecting, std::shared_ptr<T> fields with plain objects and Handle<T> fields with components.
/// A field whose contract is not bound fails the injection with InvalidOperationException.
class Injector {
public:
    /// Fills fields from `container`.
    explicit Injector(DiContainer& container) : _container(container) {}

    /// Fills `field` with the object bound to its type.
    template <class X>
    void operator()(X& field) {
        field = _container.ResolveAs<X>();
    }
    /// The container that is injecting.
    DiContainer& container() const noexcept { return _container; }

private:
    DiContainer& _container;
};

} // namespace engine
