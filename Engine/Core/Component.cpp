/*
 * Forwards name, tag and transform to the owning scene object, creates the destroy token source on
 * demand, and turns changes of the enabled flag into callbacks and runtime registration.
 */
#include "Engine/Core/Component.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace engine {

Component::Component() : Object("") {}

Transform& Component::transform() const { return _sceneObject->transform(); }
const std::string& Component::name() const { return _sceneObject->name(); }
void Component::SetName(std::string name) { _sceneObject->SetName(std::move(name)); }
const std::string& Component::tag() const { return _sceneObject->tag(); }
bool Component::CompareTag(const std::string& tag) const { return _sceneObject->CompareTag(tag); }

CancellationToken Component::GetCancellationTokenOnDestroy() {
    // Created on the first request; later calls hand out tokens of this same source.
    if (!_destroySourceStorage) _destroySourceStorage = std::make_unique<CancellationTokenSource>();
    return _destroySourceStorage->Token();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored here, so a behaviour on an inactive object keeps the new value
    // without a callback.
    if (!sceneObject().activeInHierarchy() || IsDestroyRequested()) return;
    auto& runtime = Runtime::Current();
    // Enabling calls back first and registers second; disabling does the reverse.
    if (enabled) {
        OnEnable();
        runtime.Register(*this);
    } else if (_registered) {
        runtime.Unregister(*this);
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && sceneObject().activeInHierarchy(); }

} // namespace engine
