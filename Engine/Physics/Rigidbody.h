#pragma once
#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/ForceMode.h"
#include "Engine/Physics/RigidbodyConstraints.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodySlot;
} // namespace detail

/// A body moved by the simulation (dynamic) or by code (kinematic). Its shape is made of the
/// solid colliders on its object and on descendants without a body of their own; it turns about
/// their centre of mass. Units: metres, kilograms, seconds, radians. After each fixed step the
/// body's pose is written to its transform; a transform changed by code is taken up (teleported)
/// at the next step. Every setter refuses non-finite values with ArgumentException naming the
/// argument. Game thread.
class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// Mass in kg (default 1; never below 1e-4).
    float mass() const noexcept { return _mass; }
    /// Sets the mass (values below 1e-4 become 1e-4); ArgumentOutOfRangeException("mass") when negative.
    void SetMass(float mass);
    /// Makes the mass follow the colliders' total world volume × `density` (kg/m³), now and whenever
    /// the shape changes, until SetMass; a flat shape weighs as if 1 cm thick. ArgumentOutOfRangeException("density") when negative.
    void SetDensity(float density);

    /// Whether code moves the body (MovePosition, transform) and the simulation does not (default false).
    bool isKinematic() const noexcept { return _isKinematic; }
    void SetIsKinematic(bool value);
    /// Whether gravity pulls the body (default true).
    bool useGravity() const noexcept { return _useGravity; }
    void SetUseGravity(bool value);

    /// Linear velocity, world, m/s.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Angular velocity, world, rad/s; a set value above maxAngularVelocity is scaled down to it.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// Cap on the angular speed, rad/s (default 7), applied at every step and on set.
    float maxAngularVelocity() const noexcept { return _maxAngularVelocity; }
    /// ArgumentOutOfRangeException("maxAngularVelocity") when negative.
    void SetMaxAngularVelocity(float value);

    /// Frozen world axes of movement and rotation (default None); freezing an axis also stops the
    /// body's motion along it; None releases all.
    RigidbodyConstraints constraints() const noexcept { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// World position of the body's object as the simulation has it.
    Vector3 position() const;
    /// World rotation of the body's object as the simulation has it.
    Quaternion rotation() const;
    /// Moves the body's object to `position` (world) at the next fixed step; a kinematic body
    /// pushes what lies in its way on the way there.
    void MovePosition(const Vector3& position);
    /// Turns the body's object to `rotation` (world) at the next fixed step.
    void MoveRotation(const Quaternion& rotation);

    /// Adds `force` (world) at the centre of mass as `mode` says; ignored by a kinematic body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds `torque` (world) as `mode` says; ignored by a kinematic body.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A push of `explosionForce` away from `explosionPosition`, at full strength at the centre and
    /// falling linearly to nothing at `explosionRadius` (0: every distance gets the whole force);
    /// bodies farther than the radius get nothing. The direction starts from the explosion centre
    /// lowered by `upwardsModifier`, so a positive modifier lifts the body. ArgumentOutOfRangeException("explosionRadius") when negative.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// World centre of mass.
    Vector3 worldCenterOfMass() const;
    /// Whether the simulation has put the body to sleep (it wakes on any push or move).
    bool IsSleeping() const;
    /// Wakes the body.
    void WakeUp();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    friend class detail::PhysicsWorld;
    float _mass = 1.0f;
    std::optional<float> _density;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _maxAngularVelocity = 7.0f;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    detail::BodySlot* _slot = nullptr; // owned by the world
    detail::PhysicsWorld* _world = nullptr;
};

} // namespace engine
