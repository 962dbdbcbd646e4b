/*
 * Makes bound objects on first request, injects targets from them and tears both down in a fixed
 * order. A lookup walks up the parent chain in FindBinding, and ResolveBinding then makes and
 * caches the object in the container that owns the binding. Inject goes through an Injector back
 * into the same lookup, so making one object can make others first. A container moves one way,
 * from binding through ResolveRoots to Dispose, and the _resolved and _disposed flags decide what
 * each stage still accepts.
 */
#include "Engine/Inject/DiContainer.h"

#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Inject/ObjectContext.h"

namespace engine {

namespace {
// typeid on a polymorphic reference gives the most derived type, so error messages name the
// concrete class rather than Injectable.
std::string Describe(const Injectable& target) {
    std::string text = "'" + TypeName(typeid(target)) + "'";
    if (auto* component = dynamic_cast<const Component*>(&target)) text += " on '" + component->name() + "'";
    return text;
}

/// Collects what `object`'s hierarchy needs injected, in order; an object context stands for its
/// whole hierarchy.
void CollectTargets(SceneObject& object, const ObjectContext* own, std::vector<Handle<Component>>& targets) {
    // The context that started the walk sits on the object being walked, so it is passed over;
    // otherwise the walk would collect that context, stop here and inject nothing below it.
    if (auto* context = object.GetComponent<ObjectContext>(); context && context != own) {
        targets.emplace_back(context);
        return;
    }
    for (auto& component : object.components()) {
        if (component->IsDestroyRequested()) continue;
        auto* injectable = dynamic_cast<Injectable*>(component.get());
        if (injectable && !injectable->injected()) targets.emplace_back(component.get());
    }
    for (auto& child : object.children()) CollectTargets(*child, own, targets);
}
} // namespace

DiContainer::DiContainer(std::shared_ptr<DiContainer> parent) : _parent(std::move(parent)) {
    // InstallInSubContainers both runs and stores each install, which is how grandchildren get it
    // too. No shared_ptr owns this container yet, so an install must not rely on shared_from_this.
    if (_parent)
        for (auto& install : _parent->_subContainerInstalls) InstallInSubContainers(install);
}

DiContainer::~DiContainer() { Dispose(); }

detail::Binding& DiContainer::AddBinding(const std::type_info& type) {
    if (_disposed) throw InvalidOperationException("'" + TypeName(type) + "' was bound in a disposed container.");
    if (_resolved)
        throw InvalidOperationException("'" + TypeName(type) +
                                        "' was bound after the container was resolved; bind in an installer.");
    // Only this container's map is checked, so a child can rebind a parent's contract.
    auto& slot = _bindings[std::type_index(type)];
    if (slot) throw InvalidOperationException("'" + TypeName(type) + "' is bound twice in one container.");
    slot = std::make_unique<detail::Binding>(detail::Binding{std::type_index(type), TypeName(type), {}, {}, false});
    return *slot;
}

DiContainer::Found DiContainer::FindBinding(std::type_index type) const {
    // The nearest binding wins: with a contract bound in both project and scene, a request from an
    // object's container gets the scene's.
    for (const DiContainer* c = this; c; c = c->_parent.get()) {
        auto it = c->_bindings.find(type);
        if (it != c->_bindings.end()) return {const_cast<DiContainer*>(c), it->second.get()};
    }
    return {};
}

const detail::BoundObject& DiContainer::ResolveBound(const std::type_info& type) {
    if (_disposed) throw InvalidOperationException("'" + TypeName(type) + "' was resolved through a disposed container.");
    Found found = FindBinding(type);
    if (!found.binding) throw InvalidOperationException("Unable to resolve '" + TypeName(type) + "': nothing is bound to it.");
    // The owner makes the object, not the container that was asked, so its dependencies come from
    // the owner and its parents, and every child shares the one result.
    return found.owner->ResolveBinding(*found.binding);
}

const detail::BoundObject& DiContainer::ResolveBinding(detail::Binding& binding) {
    // Tested before _disposed, so while a parent runs its dispose actions a live child can still
    // get an object made there, but cannot have a new one made.
    if (binding.value) return *binding.value;
    if (_disposed)
        throw InvalidOperationException("'" + binding.contractName + "' was resolved through a disposed container.");
    if (!binding.make)
        throw InvalidOperationException("The binding of '" + binding.contractName +
                                        "' has no source (FromInstance, FromMethod, FromResolve, "
                                        "FromComponentInNewInstance or AsCached).");
    // If A's make asks for B and B's make asks for A, A is still marked as resolving and the
    // second request throws here.
    if (binding.resolving)
        throw InvalidOperationException("Circular dependency: '" + binding.contractName + "' needs itself.");
    binding.resolving = true;
    try {
        detail::BoundObject bound = binding.make(*this);
        binding.resolving = false;
        binding.value = std::move(bound);
    } catch (...) {
        // Cleared on failure too, so a later request runs make again instead of reporting a false
        // cycle.
        binding.resolving = false;
        throw;
    }
    // Recorded after make returns, so dependencies made during it come first: if A needs B, the
    // order is B, A, and Dispose releases A before B.
    _madeOrder.push_back(&binding);
    return *binding.value;
}

void DiContainer::Inject(Injectable& target) {
    if (target._injected) return;
    if (_disposed) throw InvalidOperationException(Describe(target) + " was injected from a disposed container.");
    // Marked before the fields are filled, so a nested Inject of the same target returns at once.
    // A target whose fields fail stays marked and is not tried again.
    target._injected = true;
    Injector injector(*this);
    try {
        target.InjectFields(injector);
    } catch (const InvalidOperationException& e) {
        throw InvalidOperationException(std::string(e.what()) + " (injecting " + Describe(target) + ")");
    }
    try {
        target.Construct();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in Construct of " + Describe(target) + ": " + e.what());
    }
}

void DiContainer::InjectHierarchy(SceneObject& root) { InjectHierarchies({&root}); }

void DiContainer::InjectHierarchies(const std::vector<SceneObject*>& roots, const ObjectContext* own) {
    // Everything is collected before anything is constructed: objects that a Construct makes are
    // not this walk's to inject.
    std::vector<Handle<Component>> targets;
    for (SceneObject* root : roots)
        if (root) CollectTargets(*root, own, targets);
    for (auto& handle : targets) {
        Component* component = handle.get();
        // A Construct earlier in this loop may have destroyed a later target, which the handle or
        // the destroy request reveals.
        if (!component || component->IsDestroyRequested()) continue;
        if (auto* context = dynamic_cast<ObjectContext*>(component)) {
            if (!context->hasRun()) context->Run(shared_from_this());
        } else if (auto* injectable = dynamic_cast<Injectable*>(component)) {
            Inject(*injectable);
        }
    }
}

SceneObject* DiContainer::Instantiate(const SceneObject& original, Transform* parent) {
    if (_disposed) throw InvalidOperationException("'" + original.name() + "' was instantiated from a disposed container.");
    SceneObject* instance = SceneObject::Instantiate(original, parent);
    InjectHierarchy(*instance);
    return instance;
}

void DiContainer::AddResolveRoot(std::function<void(DiContainer&)> root) {
    if (_resolved) throw InvalidOperationException("A resolve root was added after the container was resolved.");
    _roots.push_back(std::move(root));
}

void DiContainer::ResolveRoots() {
    if (_resolved) return;
    // Set before the roots run, so a root that tries to bind or add another root gets an
    // exception, and a nested call returns.
    _resolved = true;
    auto roots = std::move(_roots);
    _roots.clear();
    for (auto& root : roots) root(*this);
}

void DiContainer::InstallInSubContainers(std::function<void(DiContainer&)> install) {
    // Runs before it is stored, so an install that throws is not passed on to later children.
    install(*this);
    _subContainerInstalls.push_back(std::move(install));
}

void DiContainer::AddDisposeAction(std::function<void()> action) {
    if (_disposed) {
        // Too late to queue, so the cleanup runs at once instead of being lost.
        action();
        return;
    }
    _disposeActions.push_back(std::move(action));
}

void DiContainer::Dispose() {
    if (_disposed) return;
    // Set first, so a nested Dispose returns and an action added by a running action runs
    // immediately.
    _disposed = true;
    while (!_disposeActions.empty()) {
        auto action = std::move(_disposeActions.back());
        _disposeActions.pop_back();
        try {
            action();
        } catch (const std::exception& e) {
            // Logged so that the remaining actions still run and no such error leaves the
            // destructor.
            Debug::LogError(std::string("Exception while disposing a container: ") + e.what());
        }
    }
    // The objects it made go newest first; the binding records go after them.
    while (!_madeOrder.empty()) {
        detail::Binding* binding = _madeOrder.back();
        _madeOrder.pop_back();
        // Drops only the container's share of a plain object, which lives on while another
        // shared_ptr holds it.
        binding->value.reset();
    }
    _bindings.clear();
    _roots.clear();
    _subContainerInstalls.clear();
}

} // namespace engine
