/*
 * Holds a body's settings and passes them to the Bullet body that the physics world keeps in a
 * slot. Setters check the argument, store the value and then call BodyChanged, so settings made
 * before there is a slot are kept in the fields. Velocity, pose and forces live in the slot
 * instead: without one, velocities read as zero, the pose comes from the transform, and pushes and
 * moves are dropped.
 */
#include "Engine/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Physics/detail/PhysicsWorld.h"

namespace engine {
namespace {

// Bullet takes a mass of 0 to mean a static body, so SetMass(0) stores 1e-4 instead.
constexpr float kMinMass = 1e-4f;

void RequireFinite(float value, const char* name) {
    if (!std::isfinite(value)) throw ArgumentException(name, "The value must be finite.");
}
void RequireFinite(const Vector3& value, const char* name) {
    if (!detail::IsFinite(value)) throw ArgumentException(name, "The value must be finite.");
}

} // namespace

// A body that never awoke has no world to leave.
Rigidbody::~Rigidbody() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::Awake() { detail::PhysicsWorld::Current().AddBody(*this); }

void Rigidbody::SetMass(float mass) {
    RequireFinite(mass, "mass");
    if (mass < 0) throw ArgumentOutOfRangeException("mass", "A mass is not negative.");
    _mass = std::max(mass, kMinMass);
    // Drops the density before BodyChanged, so that the mass given here is not replaced by one
    // worked out from the volume.
    _density.reset();
    if (_world && _slot) _world->BodyChanged(*_slot);
}

// Leaves _mass alone; the stored density tells the world to work the mass out from the colliders.
void Rigidbody::SetDensity(float density) {
    RequireFinite(density, "density");
    if (density < 0) throw ArgumentOutOfRangeException("density", "A density is not negative.");
    _density = density;
    if (_world && _slot) _world->BodyChanged(*_slot);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    if (_world && _slot) _world->BodyChanged(*_slot);
}

void Rigidbody::SetUseGravity(bool value) {
    if (_useGravity == value) return;
    _useGravity = value;
    if (_world && _slot) _world->BodyChanged(*_slot);
}

Vector3 Rigidbody::velocity() const {
    if (!_slot) return Vector3::zero();
    const btVector3& v = _slot->body->getLinearVelocity();
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    RequireFinite(velocity, "velocity");
    if (!_slot || _isKinematic) return;
    // The factor scales each axis, so a frozen one takes no speed: a factor of (1, 0, 1) turns (3,
    // 5, 0) into (3, 0, 0).
    _slot->body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z) * _slot->body->getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body, which would then stay where it is.
    _slot->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (!_slot) return Vector3::zero();
    const btVector3& v = _slot->body->getAngularVelocity();
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    RequireFinite(angularVelocity, "angularVelocity");
    if (!_slot || _isKinematic) return;
    _slot->body->setAngularVelocity(btVector3(angularVelocity.x, angularVelocity.y, angularVelocity.z) *
                                    _slot->body->getAngularFactor());
    _slot->body->activate(true);
    // Comes after the new value is set, because it works on the body's current spin: with a cap of
    // 7, 10 rad/s becomes 7.
    _world->ClampAngular(*_slot);
}

void Rigidbody::SetMaxAngularVelocity(float value) {
    RequireFinite(value, "maxAngularVelocity");
    if (value < 0) throw ArgumentOutOfRangeException("maxAngularVelocity", "A speed is not negative.");
    _maxAngularVelocity = value;
    // Applies a lowered cap to the present spin at once instead of at the next step.
    if (_slot) _world->ClampAngular(*_slot);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_world && _slot) _world->BodyChanged(*_slot);
}

// The slot's pose can differ from the transform after code has moved the transform and before the
// next step takes that up.
Vector3 Rigidbody::position() const { return _slot ? _world->BodyPosition(*_slot) : transform().position(); }

Quaternion Rigidbody::rotation() const { return _slot ? _world->BodyRotation(*_slot) : transform().rotation(); }

void Rigidbody::MovePosition(const Vector3& position) {
    RequireFinite(position, "position");
    // Only records the target; a second call before the step replaces the first.
    if (_slot) _slot->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!detail::IsFinite(rotation)) throw ArgumentException("rotation", "The value must be finite.");
    // Compares the squared length, so anything shorter than 1e-6 is refused: it has no usable
    // direction to normalise.
    if (Quaternion::Dot(rotation, rotation) < 1e-12f) throw ArgumentException("rotation", "A rotation is not the zero quaternion.");
    if (_slot) _slot->moveRotation = rotation;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    RequireFinite(force, "force");
    if (_slot) _world->AddForce(*_slot, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    RequireFinite(torque, "torque");
    if (_slot) _world->AddTorque(*_slot, torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    RequireFinite(explosionForce, "explosionForce");
    RequireFinite(explosionPosition, "explosionPosition");
    RequireFinite(explosionRadius, "explosionRadius");
    RequireFinite(upwardsModifier, "upwardsModifier");
    if (explosionRadius < 0) throw ArgumentOutOfRangeException("explosionRadius", "A radius is not negative.");
    if (!_slot) return;
    Vector3 centre = worldCenterOfMass();
    float distance = Vector3::Distance(centre, explosionPosition);
    float strength = explosionForce;
    // Force 100 with radius 10 at distance 4 gives 100 × (1 - 0.4) = 60. Radius 0 skips the
    // falloff and with it a division by zero.
    if (explosionRadius > 0) {
        if (distance >= explosionRadius) return;
        strength *= 1.0f - distance / explosionRadius;
    }
    // The modifier bends the direction only; distance and strength used the real centre. With the
    // explosion at the origin, a modifier of 4 and the body at (3, 0, 0), this is (3, 4, 0),
    // normalised to (0.6, 0.8, 0).
    Vector3 direction = centre - (explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f));
    // A body right at the lowered centre has no direction away from it, so it is pushed up.
    direction = direction.sqrMagnitude() > 1e-12f ? direction.normalized() : Vector3::up();
    _world->AddForce(*_slot, direction * strength, mode);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!_slot) return transform().position();
    // com is an offset in the body's own frame, so it is rotated before the position is added.
    return position() + rotation() * _slot->com;
}

// A kinematic body never counts as asleep, and WakeUp leaves it alone too.
bool Rigidbody::IsSleeping() const { return _slot && !_isKinematic && !_slot->body->isActive(); }

void Rigidbody::WakeUp() {
    if (_slot && !_isKinematic) _slot->body->activate(true);
}

void Rigidbody::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "mass", _mass);
    Field(visitor, "isKinematic", _isKinematic);
    Field(visitor, "useGravity", _useGravity);
    Field(visitor, "maxAngularVelocity", _maxAngularVelocity);
    Field(visitor, "constraints", _constraints);
    // Field writes the members directly, past the setters' checks, so bad values are replaced here
    // instead of thrown: a NaN mass becomes 1e-4, a negative spin cap 7.
    if (!std::isfinite(_mass) || _mass < kMinMass) _mass = kMinMass;
    if (!std::isfinite(_maxAngularVelocity) || _maxAngularVelocity < 0) _maxAngularVelocity = 7.0f;
    // Comes after the repairs, so that the world takes up only valid values.
    if (_world && _slot) _world->BodyChanged(*_slot);
}

} // namespace engine
