/*
 * Builds, wakes, clones and tears down the tree of scene objects. Ownership runs downward through
 * unique_ptrs: a scene holds its roots, an object holds its children and components, while the
 * parent, scene and transform pointers merely refer. Waking hangs on _activeInHierarchy: Attach
 * wakes a component at once when that flag is set, and otherwise leaves it for
 * UpdateActiveInHierarchy, which SetActive drives down the subtree. Instantiate relies on this: it
 * builds the clone inactive, copies fields with references remapped, and activates it last, so
 * Awake sees finished data.
 */
#include "Engine/Core/SceneObject.h"

#include <sstream>
#include <unordered_map>

#include "Engine/Core/FieldCopier.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Transform.h"

namespace engine {

// The transform is wired by hand because Attach refuses one; _transform borrows the component
// owned by _components[0].
SceneObject::SceneObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->_sceneObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition; each frees its own control.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    auto& runtime = Runtime::Current();
    Scene& scene = parent ? parent->sceneObject().scene() : runtime.activeScene();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
    SceneObject* raw = object.get();
    if (parent) {
        raw->_parent = &parent->sceneObject();
        // _activeSelf starts true, so the parent's hierarchy flag alone decides whether the new
        // child is active.
        raw->_activeInHierarchy = raw->_parent->_activeInHierarchy;
        raw->_parent->_children.push_back(std::move(object));
    } else {
        scene._roots.push_back(std::move(object));
    }
    if (raw->_activeInHierarchy) raw->_transform->_awoken = true;
    return raw;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("layer", "A layer lies in 0..31.");
    _layer = layer;
}

// Takes ownership of a non-null component. On an inactive object it is merely stored, and
// UpdateActiveInHierarchy wakes it later.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (dynamic_cast<Transform*>(component.get()))
        throw InvalidOperationException("A scene object has exactly one Transform.");
    component->_sceneObject = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    if (!_activeInHierarchy) return;
    auto& runtime = Runtime::Current();
    // Set before the call, so deactivating and reactivating the object inside Awake does not run
    // Awake a second time.
    raw->_awoken = true;
    try {
        raw->Awake();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in Awake of ") + raw->TypeName() + " on '" + name() + "': " + e.what());
    }
    // Tested after Awake, so a behaviour that disables itself or requests its destruction there
    // gets no OnEnable.
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw); behaviour && behaviour->_enabled && !raw->IsDestroyRequested()) {
        try {
            behaviour->OnEnable();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in OnEnable on '") + name() + "': " + e.what());
        }
        runtime.Register(*behaviour);
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

// Recomputes the flag and runs callbacks only when it changes, this object before its children.
// Example: with _activeSelf just set to true under an inactive parent, false && true stays false,
// so nothing wakes until the parent turns active.
void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        auto& runtime = Runtime::Current();
        // Index loop: a callback may add components to this object.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            // Held as a raw pointer because a callback that adds a component may reallocate the
            // vector; that moves the unique_ptrs, not the components.
            Component* c = _components[i].get();
            if (c->IsDestroyRequested()) continue;
            auto* behaviour = dynamic_cast<Behaviour*>(c);
            try {
                if (now) {
                    if (!c->_awoken) {
                        c->_awoken = true;
                        c->Awake();
                    }
                    // The loop also reaches components added by a callback, which Attach has
                    // already woken; the _awoken and _registered tests prevent a second round.
                    if (behaviour && behaviour->_enabled && !behaviour->_registered) {
                        behaviour->OnEnable();
                        runtime.Register(*behaviour);
                    }
                } else if (behaviour && behaviour->_registered) {
                    // Unregistering comes first, so an exception from OnDisable cannot leave the
                    // behaviour registered.
                    runtime.Unregister(*behaviour);
                    behaviour->OnDisable();
                }
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception while (de)activating '") + name() + "': " + e.what());
            }
        }
    }
    // Passes the member, not `now`, so children follow the latest state if a callback switched
    // this object again.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    _scene = &scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

// Walks one level per name, taking the first child that matches and never backtracking to a
// namesake. Empty parts are skipped, so "Body//Hand" equals "Body/Hand", and an empty path returns
// this object itself.
SceneObject* SceneObject::Find(const std::string& path) const {
    const SceneObject* current = this;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto& child : current->_children)
            if (child->name() == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

namespace {
// Builds the clone's hierarchy (objects and empty components) and records original -> clone.
SceneObject* CloneStructure(const SceneObject& original, Transform* parent,
                            std::unordered_map<const Object*, Object*>& map,
                            std::vector<std::pair<Component*, Component*>>& pairs) {
    SceneObject* clone = SceneObject::Create(original.name(), parent);
    clone->SetActive(false); // components are added inactive; activation below runs Awake/OnEnable
    clone->SetLayer(original.layer());
    clone->SetTag(original.tag());
    map[&original] = clone;
    map[&original.transform()] = &clone->transform();
    pairs.emplace_back(&original.transform(), &clone->transform());
    for (auto& component : original.components()) {
        if (dynamic_cast<Transform*>(component.get())) continue;
        auto copy = component->CreateInstance();
        // A component left out here gets no map entry, so cloned references to it keep pointing at
        // the original.
        if (!copy) {
            Debug::LogWarning(std::string("Instantiate: a component of '") + original.name() +
                              "' cannot be cloned (its class lacks ENGINE_COMPONENT) and is left out.");
            continue;
        }
        Component* raw = clone->AddComponent(std::move(copy));
        if (auto* b = dynamic_cast<Behaviour*>(component.get()))
            if (auto* bc = dynamic_cast<Behaviour*>(raw)) bc->SetEnabled(b->enabled());
        map[component.get()] = raw;
        pairs.emplace_back(component.get(), raw);
    }
    for (auto& child : original.children()) CloneStructure(*child, &clone->transform(), map, pairs);
    return clone;
}

// Pairs children by index, which holds because CloneStructure creates them in the original's
// order. The clone's root is still inactive, so setting a child's flag to true here runs no
// callbacks.
void ActivateLikeOriginal(const SceneObject& original, SceneObject& clone, bool root) {
    // Children first get their own flags; the root's flag last, so activation cascades once.
    for (std::size_t i = 0; i < original.children().size(); ++i)
        ActivateLikeOriginal(*original.children()[i], *clone.children()[i], false);
    if (!root) clone.SetActive(original.activeSelf());
}
} // namespace

SceneObject* SceneObject::Instantiate(const SceneObject& original, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    SceneObject* clone = CloneStructure(original, parent, map, pairs);
    clone->SetName(original.name() + "(Clone)");
    // A reference inside the cloned hierarchy becomes its counterpart; anything else, null
    // included, is not in the map and passes through unchanged.
    FieldCopier::Remap remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : pairs) {
        FieldCopier copier;
        copier.Capture(*from);
        copier.Apply(*to, remap);
    }
    ActivateLikeOriginal(original, *clone, true);
    clone->SetActive(original.activeSelf());
    return clone;
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                      Transform* parent) {
    SceneObject* clone = Instantiate(original, parent);
    clone->transform().SetPositionAndRotation(position, rotation);
    return clone;
}

} // namespace engine
