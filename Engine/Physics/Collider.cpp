/*
 * Ties a collider to the physics world and answers geometric queries for the concrete shapes.
 * Awake registers it and the destructor removes it; in between, changes are forwarded through its
 * slot. Bounds and closest points are computed on each call from the virtual DescribeShape and
 * Frame, so a subclass changes the results by overriding those.
 */
#include "Engine/Physics/Collider.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/detail/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::Awake() { detail::PhysicsWorld::Current().AddCollider(*this); }

void Collider::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_world && _slot) _world->ColliderChanged(*_slot);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a world and slot the new values are just kept in the fields.
    if (_world && _slot) _world->ShapeChanged(*_slot);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A body already assigned by the world takes precedence over the hierarchy.
    if (_slot && _slot->body && _slot->role != detail::ColliderSlot::Role::None) return _slot->body->rigidbody;
    // The search starts at the collider's own object and moves up, so the nearest Rigidbody wins.
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

detail::WorldFrame Collider::Frame() const {
    const Transform& t = transform();
    detail::WorldFrame frame;
    frame.position = t.position();
    frame.rotation = t.rotation();
    // A root object has no parent scale to combine, so its local scale is used directly.
    frame.scale = t.parent() ? t.lossyScale() : t.localScale();
    return frame;
}

Bounds Collider::bounds() const { return detail::ShapeBounds(DescribeShape(), Frame()); }

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    if (!detail::IsFinite(position)) return position;
    return detail::ShapeClosestPoint(DescribeShape(), Frame(), position);
}

void Collider::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "enabled", _enabled);
    Field(visitor, "isTrigger", _isTrigger);
    // The visitor gets the fields by name and can bypass the setters, so the change is reported
    // unconditionally.
    ShapeChanged();
}

} // namespace engine
