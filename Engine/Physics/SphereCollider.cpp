/*
 * Checks and stores the centre and radius of a sphere and describes them to the physics world. A
 * setter checks before it writes, so a throw leaves the old shape in place, and ends with
 * ShapeChanged().
 */
#include "Engine/Physics/SphereCollider.h"

#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    if (!detail::IsFinite(value)) throw ArgumentException("center", "The centre must be finite.");
    _center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    // Comes before the sign test, which NaN would pass; minus infinity is therefore reported as
    // not finite.
    if (!std::isfinite(value)) throw ArgumentException("radius", "The radius must be finite.");
    if (value < 0) throw ArgumentOutOfRangeException("radius", "A radius is not negative.");
    _radius = value;
    ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    Field(visitor, "center", _center);
    Field(visitor, "radius", _radius);
}

detail::ShapeDescription SphereCollider::DescribeShape() const {
    detail::ShapeDescription desc;
    desc.kind = detail::ShapeDescription::Kind::Sphere;
    desc.center = _center;
    desc.radius = _radius;
    return desc;
}

} // namespace engine
