#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Object.h"

/// Declares, inside a concrete component class, its type name and default factory: what cloning
/// and loading from JSON need of it.
#define ENGINE_COMPONENT(Type)                                                                      \
public:                                                                                            \
    const char* TypeName() const override { return #Type; }                                        \
    std::unique_ptr<::engine::Component> CreateInstance() const override { return std::make_unique<Type>(); } \
                                                                                                   \
private:

namespace engine {

class SceneObject;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;

/// Base of everything attached to a scene object. Created only through SceneObject::AddComponent;
/// owned by its scene object. Lifecycle callbacks run on the game thread.
class Component : public Object {
public:
    /// The scene object this component is attached to (valid for the component's whole life).
    SceneObject& sceneObject() const noexcept { return *_sceneObject; }
    /// The transform of the scene object.
    Transform& transform() const;
    /// The scene object's name.
    const std::string& name() const override;
    /// Renames the scene object.
    void SetName(std::string name) override;
    /// The scene object's tag.
    const std::string& tag() const;
    /// Whether the scene object's tag equals `tag`.
    bool CompareTag(const std::string& tag) const;

    /// The first component of type T on the same scene object, or null.
    template <class T>
    T* GetComponent() const;

    /// A token cancelled when this component is destroyed (before its memory is freed).
    CancellationToken GetCancellationTokenOnDestroy();

    /// Registry name of the component's type (ENGINE_COMPONENT sets it; "" otherwise).
    virtual const char* TypeName() const { return ""; }
    /// A new, default-constructed component of the same type, or null when the type cannot be
    /// cloned (ENGINE_COMPONENT provides it).
    virtual std::unique_ptr<Component> CreateInstance() const { return nullptr; }
    /// Lists the authored fields once, for loading from JSON, cloning and dumps.
    virtual void VisitFields(FieldVisitor&) {}

protected:
    Component();
    /// Called once, when the component first finds its object active (at once for an active object).
    virtual void Awake() {}
    /// Called once, when the component is destroyed (its destroy token has fired already).
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class BehaviourScheduler;
    SceneObject* _sceneObject = nullptr;
    bool _awoken = false;
    std::unique_ptr<CancellationTokenSource> _destroySourceStorage;
};

/// A component with an enabled flag and per-frame callbacks. Each callback runs only while the
/// behaviour is active and enabled; Start runs once, before the first EarlyUpdate/Update it gets.
class Behaviour : public Component {
public:
    /// Whether the behaviour itself is enabled.
    bool enabled() const noexcept { return _enabled; }
    /// Enables or disables the behaviour (OnEnable/OnDisable follow when its object is active).
    void SetEnabled(bool enabled);
    /// Whether the behaviour is enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Called when the behaviour becomes active and enabled.
    virtual void OnEnable() {}
    /// Called when it stops being active and enabled (also before OnDestroy).
    virtual void OnDisable() {}
    /// Called once before the first per-frame callback.
    virtual void Start() {}
    /// Early phase of the frame, before the fixed steps and the regular update.
    virtual void EarlyUpdate() {}
    /// Once per fixed physics step (Time::fixedDeltaTime).
    virtual void FixedUpdate() {}
    /// The regular per-frame update.
    virtual void Update() {}
    /// After animation evaluation, once per frame.
    virtual void LateUpdate() {}
    /// The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool) {}
    /// The application is quitting.
    virtual void OnApplicationQuit() {}

    /// Physics (Engine/Physics): `other` began touching a trigger of this object or its body, or
    /// this object's trigger; delivered after the fixed step that found it.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// Physics: the trigger contact with `other` goes on; delivered after every fixed step it lasts.
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    /// Physics: the trigger contact with `other` ended (not sent when either side was disabled,
    /// deactivated or destroyed).
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// Physics: a solid collider of this object or its body began touching another.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    /// Physics: that solid contact ended (same exceptions as OnTriggerExit).
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    friend class SceneObject;
    friend class BehaviourScheduler;
    bool _enabled = true;
    bool _started = false;
    bool _registered = false;    // in the runtime's update list
    std::size_t _updateIndex = 0;
};

} // namespace engine
