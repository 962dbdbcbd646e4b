/*
 * Validates and stores a box's centre and size, reports each accepted change through ShapeChanged,
 * and hands both values over in local units when the base class asks DescribeShape for its bounds
 * or closest-point queries.
 */
#include "Engine/Physics/BoxCollider.h"

#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    if (!detail::IsFinite(value)) throw ArgumentException("center", "The centre must be finite.");
    _center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    if (!detail::IsFinite(value)) throw ArgumentException("size", "The size must be finite.");
    // A zero component passes, so a flat box is allowed. NaN would also pass this comparison,
    // which is why the finite test comes first.
    if (value.x < 0 || value.y < 0 || value.z < 0) throw ArgumentOutOfRangeException("size", "A box size is not negative.");
    _size = value;
    ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    Field(visitor, "center", _center);
    Field(visitor, "size", _size);
}

detail::ShapeDescription BoxCollider::DescribeShape() const {
    detail::ShapeDescription desc;
    desc.kind = detail::ShapeDescription::Kind::Box;
    desc.center = _center;
    desc.size = _size;
    return desc;
}

} // namespace engine
