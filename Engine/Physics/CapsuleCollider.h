#pragma once
#include "Engine/Physics/Collider.h"

namespace engine {

/// A capsule collider: a cylinder with half-sphere caps along a local axis; `height` is the full
/// height, caps included (never less than twice the radius in effect).
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    /// Centre in the object's local space.
    const Vector3& center() const noexcept { return _center; }
    void SetCenter(const Vector3& value);
    /// Radius (default 0.5); ArgumentOutOfRangeException("radius") when negative.
    float radius() const noexcept { return _radius; }
    void SetRadius(float value);
    /// Full height (default 2); ArgumentOutOfRangeException("height") when negative.
    float height() const noexcept { return _height; }
    void SetHeight(float value);
    /// Axis: 0 = x, 1 = y (default), 2 = z; ArgumentOutOfRangeException("direction") otherwise.
    int direction() const noexcept { return _direction; }
    void SetDirection(int value);

    void VisitFields(FieldVisitor& visitor) override;
    detail::ShapeDescription DescribeShape() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
