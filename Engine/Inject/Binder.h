#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Core/TypeName.h"

namespace engine {

namespace detail {
template <class X>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

/// `pointer` as the contract T: a component (or an interface of one) is held by handle, anything
/// else is a plain object that the binding does not own.
template <class T, class U>
BoundObject BoundFromPointer(U* pointer) {
    T* asContract = pointer;
    BoundObject bound;
    bound.pointer = const_cast<void*>(static_cast<const void*>(asContract));
    const Object* owner = nullptr;
    if constexpr (std::is_base_of_v<Object, U>) owner = pointer;
    else if constexpr (std::is_polymorphic_v<U>) owner = dynamic_cast<const Object*>(pointer);
    if (owner) {
        bound.isComponent = true;
        bound.component = Handle<Object>(const_cast<Object*>(owner));
    }
    return bound;
}

/// A shared plain object as the contract T.
template <class T, class U>
BoundObject BoundFromShared(std::shared_ptr<U> object) {
    static_assert(!std::is_base_of_v<Object, std::remove_cv_t<U>>,
                  "engine objects belong to their scene: bind them by pointer, not by shared pointer");
    T* asContract = object.get();
    BoundObject bound;
    bound.pointer = const_cast<void*>(static_cast<const void*>(asContract));
    bound.object = std::const_pointer_cast<std::remove_cv_t<U>>(std::move(object));
    return bound;
}

/// What a method returned, as the contract T: a shared pointer, a pointer, a handle or a value
/// (moved into a new shared object). Null results throw naming the contract.
template <class T, class R>
BoundObject BoundFromResult(R&& result) {
    using Result = std::remove_cvref_t<R>;
    if constexpr (IsSharedPtr<Result>::value) {
        if (!result) throw InvalidOperationException("The method bound to '" + TypeName(typeid(T)) + "' returned null.");
        return BoundFromShared<T>(std::forward<R>(result));
    } else if constexpr (std::is_pointer_v<Result>) {
        if (!result) throw InvalidOperationException("The method bound to '" + TypeName(typeid(T)) + "' returned null.");
        return BoundFromPointer<T>(result);
    } else if constexpr (InjectedField<Result>::value) {
        auto* pointer = result.get();
        if (!pointer)
            throw InvalidOperationException("The method bound to '" + TypeName(typeid(T)) + "' returned a dead handle.");
        return BoundFromPointer<T>(pointer);
    } else {
        return BoundFromShared<T>(std::make_shared<Result>(std::forward<R>(result)));
    }
}
} // namespace detail

/// Finishes one binding of contract T (DiContainer::Bind<T>). Each binding gives one object for
/// its container, made on first request (or when the container resolves, with NonLazy) and kept;
/// the source is given once.
template <class T>
class Binder {
public:
    /// Finishes `binding`, which `container` holds (DiContainer::Bind makes binders).
    Binder(DiContainer& container, detail::Binding& binding) : _container(&container), _binding(&binding) {}

    /// Binds T to `instance`, shared with the caller and not injected. Null throws
    /// ArgumentNullException("instance").
    template <class U>
    Binder& FromInstance(std::shared_ptr<U> instance) {
        if (!instance) throw ArgumentNullException("instance");
        auto bound = detail::BoundFromShared<T>(std::move(instance));
        return Source([bound](DiContainer&) { return bound; });
    }
    /// Binds T to `instance`: a component (or a component's interface) resolves while the component
    /// lives; any other object is not owned and must outlive the container. Not injected. Null
    /// throws ArgumentNullException("instance").
    template <class U>
    Binder& FromInstance(U* instance) {
        if (!instance) throw ArgumentNullException("instance");
        auto bound = detail::BoundFromPointer<T>(instance);
        return Source([bound](DiContainer&) { return bound; });
    }
    /// Binds T to the result of `method`, called on first request with this container (or without
    /// an argument): a shared pointer, a component pointer or handle, or a value moved into a new
    /// shared object.
    template <class F>
    Binder& FromMethod(F method) {
        return Source([method](DiContainer& container) mutable {
            if constexpr (std::is_invocable_v<F&, DiContainer&>) return detail::BoundFromResult<T>(method(container));
            else return detail::BoundFromResult<T>(method());
        });
    }
    /// Binds T to what the binding of U resolves to (a plain object or a component); U converts to T.
    template <class U>
    Binder& FromResolve() {
        static_assert(std::is_convertible_v<U*, T*>, "the resolved type must convert to the contract");
        return Source([](DiContainer& container) {
            const detail::BoundObject& other = container.ResolveBound(typeid(U));
            if (other.isComponent && !other.component)
                throw InvalidOperationException("The component bound to '" + TypeName(typeid(U)) + "' has been destroyed.");
            detail::BoundObject bound = other;
            T* asContract = static_cast<U*>(other.pointer);
            bound.pointer = const_cast<void*>(static_cast<const void*>(asContract));
            return bound;
        });
    }
    /// Binds T to the component T at the root of a new instance of `original`, made under `parent`
    /// (null: a root of the active scene) when the binding resolves, with the instance's whole
    /// hierarchy injected from this container. Null `original` throws ArgumentNullException("original");
    /// an instance whose root lacks T fails the resolution.
    Binder& FromComponentInNewInstance(const SceneObject* original, Transform* parent = nullptr) {
        if (!original) throw ArgumentNullException("original");
        Handle<const SceneObject> source(original);
        Handle<Transform> under(parent);
        const bool hasParent = parent != nullptr;
        return Source([source, under, hasParent](DiContainer& container) {
            const SceneObject* templateObject = source.get();
            if (!templateObject)
                throw InvalidOperationException("The template bound to '" + TypeName(typeid(T)) + "' has been destroyed.");
            if (hasParent && !under)
                throw InvalidOperationException("The parent for '" + TypeName(typeid(T)) + "' has been destroyed.");
            SceneObject* instance = container.Instantiate(*templateObject, under.get());
            auto* component = instance->GetComponent<std::remove_cv_t<T>>();
            if (!component)
                throw InvalidOperationException("The root of '" + instance->name() + "' has no '" + TypeName(typeid(T)) + "'.");
            return detail::BoundFromPointer<T>(component);
        });
    }
    /// One T for this container, made (default-constructed) and injected by it on first request. With
    /// a From... source given already it changes nothing: every binding is cached.
    Binder& AsCached() {
        if (_binding->make) return *this;
        using Made = std::remove_cv_t<T>;
        static_assert(!std::is_base_of_v<Object, Made>, "the container makes plain objects only");
        static_assert(std::is_default_constructible_v<Made>, "AsCached needs a default-constructible type");
        return Source([](DiContainer& container) {
            auto made = std::make_shared<Made>();
            if constexpr (std::is_base_of_v<Injectable, Made>) container.Inject(*made);
            return detail::BoundFromShared<T>(std::move(made));
        });
    }
    /// Resolves the binding when the container resolves its roots (in binding order), not on first
    /// request.
    Binder& NonLazy() {
        detail::Binding* binding = _binding;
        _container->AddResolveRoot([binding](DiContainer& container) { container.ResolveBinding(*binding); });
        return *this;
    }

private:
    template <class F>
    Binder& Source(F make) {
        if (_binding->make)
            throw InvalidOperationException("The binding of '" + _binding->contractName + "' has a source already.");
        _binding->make = std::move(make);
        return *this;
    }

    DiContainer* _container;
    detail::Binding* _binding;
};

} // namespace engine
