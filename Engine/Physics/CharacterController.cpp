/*
 * Moves an upright capsule by handing displacements to the physics world's MoveController.
 * SimpleMove turns a speed into a displacement and keeps its own fall speed between calls, while
 * Move passes its motion on unchanged and leaves that fall speed alone. Radius, height and centre
 * shape the capsule and are announced through ShapeChanged; step offset and slope limit are only
 * stored.
 */
#include "Engine/Physics/CharacterController.h"

#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/detail/PhysicsWorld.h"

namespace engine {
namespace {

void RequireSize(float value, const char* name) {
    if (!std::isfinite(value)) throw ArgumentException(name, "The value must be finite.");
    if (value < 0) throw ArgumentOutOfRangeException(name, "The value is not negative.");
}

} // namespace

bool CharacterController::SimpleMove(const Vector3& speed) {
    if (!detail::IsFinite(speed)) throw ArgumentException("speed", "The speed must be finite.");
    float dt = Time::deltaTime();
    // Move may have landed the controller since the last SimpleMove, so an old fall speed is
    // dropped before gravity is added.
    if (_isGrounded) _fallSpeed = 0.0f;
    // Gravity is added even on the ground, so each move still presses downwards. With gravity -10
    // and dt 0.02 the first airborne call gives -0.2 m/s and a drop of 0.004, the second -0.4 m/s
    // and 0.008.
    _fallSpeed += Physics::gravity().y * dt;
    if (auto* w = world()) w->MoveController(*this, Vector3(speed.x * dt, _fallSpeed * dt, speed.z * dt), dt);
    // Clears the speed gained before landing, so that walking off a ledge later starts a new fall
    // from zero.
    if (_isGrounded) _fallSpeed = 0.0f;
    return _isGrounded;
}

void CharacterController::Move(const Vector3& motion) {
    if (!detail::IsFinite(motion)) throw ArgumentException("motion", "The motion must be finite.");
    if (auto* w = world()) w->MoveController(*this, motion, Time::deltaTime());
}

void CharacterController::SetRadius(float value) {
    RequireSize(value, "radius");
    _radius = value;
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    RequireSize(value, "height");
    _height = value;
    ShapeChanged();
}

void CharacterController::SetCenter(const Vector3& value) {
    if (!detail::IsFinite(value)) throw ArgumentException("center", "The centre must be finite.");
    _center = value;
    ShapeChanged();
}

void CharacterController::SetStepOffset(float value) {
    RequireSize(value, "stepOffset");
    // No ShapeChanged here, since DescribeShape does not use the step offset.
    _stepOffset = value;
}

void CharacterController::SetSlopeLimit(float value) {
    // The finite test is needed because NaN fails both range comparisons and would slip through.
    if (!std::isfinite(value) || value < 0 || value > 180)
        throw ArgumentOutOfRangeException("slopeLimit", "A slope limit lies in 0..180 degrees.");
    _slopeLimit = value;
}

void CharacterController::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    Field(visitor, "radius", _radius);
    Field(visitor, "height", _height);
    Field(visitor, "center", _center);
    Field(visitor, "stepOffset", _stepOffset);
    Field(visitor, "slopeLimit", _slopeLimit);
}

detail::ShapeDescription CharacterController::DescribeShape() const {
    detail::ShapeDescription desc;
    desc.kind = detail::ShapeDescription::Kind::Capsule;
    desc.center = _center;
    desc.radius = _radius;
    desc.height = _height;
    desc.direction = 1;
    return desc;
}

detail::WorldFrame CharacterController::Frame() const {
    detail::WorldFrame frame = Collider::Frame();
    // Position and scale still come from the base frame. Without rotation, the centre offset stays
    // in world axes and axis 1 in DescribeShape means world up.
    frame.rotation = Quaternion::identity(); // always upright
    return frame;
}

} // namespace engine
