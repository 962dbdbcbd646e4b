#pragma once
#include "Engine/Physics/Collider.h"

namespace engine {

/// An upright capsule moved by code, not by forces: blocked by static colliders and bodies
/// (dynamic ones included: it stands on debris and never shoves bodies aside), climbing steps up to
/// `stepOffset` and standing only on surfaces no steeper than `slopeLimit`. It takes part in
/// trigger contacts. The capsule of `height` and `radius` sits at `center` (local point); its
/// axis stays world up whatever the rotation. Game thread.
class CharacterController final : public Collider {
    ENGINE_COMPONENT(CharacterController)
public:
    /// Moves by the horizontal part of `speed` (m/s) over this frame's scaled delta time, ignores its
    /// vertical part and adds the controller's own fall under Physics::gravity(); answers isGrounded.
    /// ArgumentException("speed") for a non-finite value.
    bool SimpleMove(const Vector3& speed);
    /// Moves by `motion` (world units) with collisions, step climbing and slope limit, at once.
    /// ArgumentException("motion") for a non-finite value.
    void Move(const Vector3& motion);

    /// Whether the last move ended standing on a surface no steeper than slopeLimit.
    bool isGrounded() const noexcept { return _isGrounded; }
    /// The velocity of the last move, m/s (its displacement over its frame time).
    const Vector3& velocity() const noexcept { return _velocity; }

    /// Capsule radius (default 0.5); ArgumentOutOfRangeException("radius") when negative.
    float radius() const noexcept { return _radius; }
    void SetRadius(float value);
    /// Capsule full height (default 2); ArgumentOutOfRangeException("height") when negative.
    float height() const noexcept { return _height; }
    void SetHeight(float value);
    /// Capsule centre as an offset from the object's position, in world axes and scaled with the
    /// object (default 0, 0, 0).
    const Vector3& center() const noexcept { return _center; }
    void SetCenter(const Vector3& value);
    /// Highest step climbed on the way, world units (default 0.3); ArgumentOutOfRangeException("stepOffset") when negative.
    float stepOffset() const noexcept { return _stepOffset; }
    void SetStepOffset(float value);
    /// Steepest walkable surface, degrees from horizontal (default 45); ArgumentOutOfRangeException("slopeLimit") outside 0..180.
    float slopeLimit() const noexcept { return _slopeLimit; }
    void SetSlopeLimit(float value);
    /// Gap kept between the capsule and what it touches, world units (0.01).
    static constexpr float kSkinWidth = 0.01f;

    void VisitFields(FieldVisitor& visitor) override;
    detail::ShapeDescription DescribeShape() const override;
    detail::WorldFrame Frame() const override;

private:
    friend class detail::PhysicsWorld;
    float _radius = 0.5f;
    float _height = 2.0f;
    Vector3 _center;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    bool _isGrounded = false;
    Vector3 _velocity;
    float _fallSpeed = 0.0f;
};

} // namespace engine
