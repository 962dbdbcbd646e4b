#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace engine {

class Scene;
class Transform;

/// A node of a scene: name, layer, tag, active flag, a transform, components and children.
/// Owned by its parent (or by its scene when it is a root); components are owned by it.
class SceneObject final : public Object {
public:
    /// Creates a new active object named `name` at the root of the active scene (or under `parent`,
    /// keeping a local identity pose). Game thread; needs a running Runtime.
    static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);
    /// Clones `original` with its whole hierarchy and components (authored fields copied, references
    /// inside the hierarchy remapped) under `parent` (null: at the root of the active scene),
    /// keeping the original's local pose; the clone is named original's name + "(Clone)".
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    /// As Instantiate, placed at the world `position` and `rotation`.
    static SceneObject* Instantiate(const SceneObject& original, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent = nullptr);

    ~SceneObject() override;

    /// Physics layer, 0 to 31.
    int layer() const noexcept { return _layer; }
    /// Sets the layer; throws ArgumentOutOfRangeException("layer") outside 0..31.
    void SetLayer(int layer);
    /// The tag ("Untagged" by default).
    const std::string& tag() const noexcept { return _tag; }
    /// Sets the tag.
    void SetTag(std::string tag) { _tag = std::move(tag); }
    /// Whether the tag equals `tag`.
    bool CompareTag(const std::string& tag) const { return _tag == tag; }

    /// The object's own active flag.
    bool activeSelf() const noexcept { return _activeSelf; }
    /// Whether this object and all its ancestors are active.
    bool activeInHierarchy() const noexcept { return _activeInHierarchy; }
    /// Sets the own active flag; behaviours of the subtree get OnEnable/OnDisable as it changes.
    void SetActive(bool active);

    /// The object's transform (always present).
    Transform& transform() const noexcept { return *_transform; }
    /// The scene that holds this object.
    Scene& scene() const noexcept { return *_scene; }
    /// The parent object, or null for a root.
    SceneObject* parent() const noexcept { return _parent; }
    /// The children, in order.
    const std::vector<std::unique_ptr<SceneObject>>& children() const noexcept { return _children; }
    /// The components, in the order they were added (the transform first).
    const std::vector<std::unique_ptr<Component>>& components() const noexcept { return _components; }

    /// Adds a new component of type T constructed from `args`; Awake (and OnEnable) run at once when
    /// the object is active in the hierarchy. Adding a second Transform throws.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// Adds a component made elsewhere (for example by the component registry).
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    /// The first component castable to T (class or interface), or null. Destroyed-but-not-freed
    /// components are skipped.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Stores GetComponent<T>() in `out`; true when it found one.
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    /// Every component castable to T, in order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (auto& c : _components)
            if (!c->IsDestroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
        return result;
    }
    /// The first T on this object or its descendants (depth first); inactive objects only with
    /// `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    /// The first T on this object or its ancestors, or null.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Finds a descendant by a slash-separated path of child names ("Body/Hand"), or null.
    SceneObject* Find(const std::string& path) const;

private:
    friend class Runtime;
    friend class BehaviourScheduler;
    friend class SceneLoading;
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    SceneObject(std::string name, Scene& scene);

    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }
    void SetSceneRecursive(Scene& scene);

    int _layer = 0;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    Scene* _scene;
    SceneObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
    return _sceneObject->GetComponent<T>();
}

} // namespace engine
