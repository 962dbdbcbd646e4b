#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Core/TypeName.h"

namespace engine {

class SceneObject;
class Transform;
class ObjectContext;
template <class T>
class Binder;
template <class T>
class SignalHandlerBinder;

namespace detail {
/// What a binding resolved to: a plain object (owned through `object`, or unowned when `object` is
/// empty) or a component, held by handle.
struct BoundObject {
    std::shared_ptr<void> object;
    void* pointer = nullptr;  // the object seen as the binding's contract type
    Handle<Object> component; // the engine object that holds `pointer`, for component bindings
    bool isComponent = false;
};

/// One contract of one container: how its object is made, and the object once made.
struct Binding {
    std::type_index contract;
    std::string contractName;
    std::function<BoundObject(DiContainer&)> make;
    std::optional<BoundObject> value;
    bool resolving = false;
};

/// Field types the container fills: std::shared_ptr<T> (plain objects) and Handle<T> (components).
template <class X>
struct InjectedField : std::false_type {};
template <class T>
struct InjectedField<std::shared_ptr<T>> : std::true_type {
    using Type = T;
};
template <class T>
struct InjectedField<Handle<T>> : std::true_type {
    using Type = T;
};
} // namespace detail

/// The dependency-injection container of one context (project, scene or object). Bindings map a
/// contract type to one object for this container; lookups try this container, then its parents.
/// Containers are made with std::make_shared (a child keeps its parent alive). Game thread only.
class DiContainer : public std::enable_shared_from_this<DiContainer> {
public:
    /// A container that sees `parent`'s bindings after its own (null: a root container).
    explicit DiContainer(std::shared_ptr<DiContainer> parent = nullptr);
    /// Disposes the container (see Dispose).
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    /// The container whose bindings this one sees after its own, or null.
    const std::shared_ptr<DiContainer>& parent() const noexcept { return _parent; }

    /// Starts the binding of contract T in this container; finish it with a source (From...,
    /// AsCached). A child may bind a contract of its parents again, hiding theirs. Throws
    /// InvalidOperationException when T is bound here already or the container has been resolved.
    template <class T>
    Binder<T> Bind();
    /// Whether T is bound in this container or a parent.
    template <class T>
    bool HasBinding() const {
        return FindBinding(typeid(T)).binding != nullptr;
    }

    /// The plain object bound to T (here first, then the parents), made on first request and kept.
    /// Throws InvalidOperationException naming T when it is not bound, is bound to a component, or
    /// its binding fails.
    template <class T>
    std::shared_ptr<T> Resolve() {
        const detail::BoundObject& bound = ResolveBound(typeid(T));
        if (bound.isComponent)
            throw InvalidOperationException("'" + TypeName(typeid(T)) +
                                            "' is bound to a component; resolve it as Handle<T>.");
        return std::shared_ptr<T>(bound.object, static_cast<T*>(bound.pointer));
    }
    /// The component (or the interface of a component) bound to T. Throws InvalidOperationException
    /// naming T when it is not bound, is bound to a plain object, or the component has been freed.
    template <class T>
    Handle<T> ResolveComponent() {
        const detail::BoundObject& bound = ResolveBound(typeid(T));
        if (!bound.isComponent)
            throw InvalidOperationException("'" + TypeName(typeid(T)) +
                                            "' is bound to a plain object; resolve it as std::shared_ptr<T>.");
        Object* owner = bound.component.get();
        if (!owner)
            throw InvalidOperationException("The component bound to '" + TypeName(typeid(T)) +
                                            "' has been destroyed.");
        return Handle<T>(static_cast<T*>(bound.pointer), owner);
    }
    /// Resolve or ResolveComponent, as the field type X (std::shared_ptr<T> or Handle<T>) asks.
    template <class X>
    X ResolveAs() {
        static_assert(detail::InjectedField<X>::value, "inject fields as std::shared_ptr<T> or Handle<T>");
        using T = typename detail::InjectedField<X>::Type;
        if constexpr (std::is_same_v<X, Handle<T>>) return ResolveComponent<T>();
        else return Resolve<T>();
    }

    /// Fills `target`'s injected fields from this container, then calls its Construct; does nothing
    /// when `target` has been injected already. A resolution error reaches the caller (naming the
    /// target); an error thrown by Construct is logged and the caller goes on.
    void Inject(Injectable& target);
    /// Injects every injectable component of `root` and its descendants, active or not, depth first
    /// (an object before its children, components in order). An object that carries an ObjectContext
    /// runs that context instead, under this container; it injects the object's own hierarchy.
    void InjectHierarchy(SceneObject& root);
    /// InjectHierarchy over several roots: every target is collected first, then injected in order.
    /// The hierarchy of `own` (the context doing the injection, or null) is not handed to it again.
    void InjectHierarchies(const std::vector<SceneObject*>& roots, const ObjectContext* own = nullptr);
    /// Clones `original` with its whole hierarchy under `parent` (null: a root of the active scene)
    /// and injects the clone from this container; returns the clone.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

    /// Adds `root`, run by ResolveRoots after the roots added before it (non-lazy bindings, signal
    /// handlers). Throws InvalidOperationException once the container has been resolved.
    void AddResolveRoot(std::function<void(DiContainer&)> root);
    /// Runs the roots in the order they were added and closes the container to new bindings. The
    /// first error stops it and reaches the caller. Runs once; later calls do nothing.
    void ResolveRoots();
    /// Whether ResolveRoots has run.
    bool resolved() const noexcept { return _resolved; }

    /// Runs `install` on this container now and on every container made under it from now on (at
    /// its construction), and so on down.
    void InstallInSubContainers(std::function<void(DiContainer&)> install);
    /// Adds `action`, run when the container is disposed; actions run newest first.
    void AddDisposeAction(std::function<void()> action);
    /// Ends the container: the dispose actions (newest first), then the objects it made, released
    /// in reverse order of making; resolving through it afterwards throws. Runs once; the
    /// destructor calls it.
    void Dispose();
    /// Whether Dispose has run.
    bool disposed() const noexcept { return _disposed; }

    /// Declares T on this container's signal bus (see SignalBus::DeclareSignal).
    template <class T>
    SignalDeclaration& DeclareSignal() {
        return Resolve<SignalBus>()->template DeclareSignal<T>();
    }
    /// Starts an installer handler of T: it subscribes to this container's signal bus when the
    /// container resolves its roots, and ends when the container is disposed.
    template <class T>
    SignalHandlerBinder<T> BindSignal();

private:
    template <class T>
    friend class Binder;
    struct Found {
        DiContainer* owner = nullptr;
        detail::Binding* binding = nullptr;
    };
    Found FindBinding(std::type_index type) const;
    const detail::BoundObject& ResolveBound(const std::type_info& type);
    const detail::BoundObject& ResolveBinding(detail::Binding& binding);
    detail::Binding& AddBinding(const std::type_info& type);

    std::shared_ptr<DiContainer> _parent;
    std::unordered_map<std::type_index, std::unique_ptr<detail::Binding>> _bindings;
    std::vector<detail::Binding*> _madeOrder;
    std::vector<std::function<void(DiContainer&)>> _roots;
    std::vector<std::function<void(DiContainer&)>> _subContainerInstalls;
    std::vector<std::function<void()>> _disposeActions;
    bool _resolved = false;
    bool _disposed = false;
};

} // namespace engine

#include "Engine/Inject/Binder.h"
#include "Engine/Inject/SignalHandlerBinder.h"

namespace engine {

template <class T>
Binder<T> DiContainer::Bind() {
    return Binder<T>(*this, AddBinding(typeid(T)));
}

template <class T>
SignalHandlerBinder<T> DiContainer::BindSignal() {
    if (_resolved) throw InvalidOperationException("Signal handlers are bound before the container is resolved.");
    return SignalHandlerBinder<T>(*this);
}

} // namespace engine
