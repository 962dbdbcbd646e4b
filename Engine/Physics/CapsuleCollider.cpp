/*
 * Keeps the four values that define a capsule and turns them into a shape description for the
 * queries in Collider. Each setter checks its argument before storing it, so a throw leaves the
 * old shape in place, and then calls ShapeChanged. The values are checked one at a time, never
 * against each other.
 */
#include "Engine/Physics/CapsuleCollider.h"

#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
    if (!detail::IsFinite(value)) throw ArgumentException("center", "The centre must be finite.");
    _center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (!std::isfinite(value)) throw ArgumentException("radius", "The radius must be finite.");
    if (value < 0) throw ArgumentOutOfRangeException("radius", "A radius is not negative.");
    _radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!std::isfinite(value)) throw ArgumentException("height", "The height must be finite.");
    if (value < 0) throw ArgumentOutOfRangeException("height", "A height is not negative.");
    _height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // The range test matters because DescribeShape passes the number on as the axis index without
    // another check.
    if (value < 0 || value > 2) throw ArgumentOutOfRangeException("direction", "The axis is 0 (x), 1 (y) or 2 (z).");
    _direction = value;
    ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    Field(visitor, "center", _center);
    Field(visitor, "radius", _radius);
    Field(visitor, "height", _height);
    Field(visitor, "direction", _direction);
}

detail::ShapeDescription CapsuleCollider::DescribeShape() const {
    detail::ShapeDescription desc;
    desc.kind = detail::ShapeDescription::Kind::Capsule;
    desc.center = _center;
    desc.radius = _radius;
    // Radius and height go out as stored: radius 2 with height 1 is accepted by the setters and
    // described as exactly that.
    desc.height = _height;
    desc.direction = _direction;
    return desc;
}

} // namespace engine
