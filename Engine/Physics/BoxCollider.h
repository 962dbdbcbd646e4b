#pragma once
#include "Engine/Physics/Collider.h"

namespace engine {

/// A box collider: `size` (full size, local units) around `center` (local point).
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    /// Centre of the box in the object's local space.
    const Vector3& center() const noexcept { return _center; }
    void SetCenter(const Vector3& value);
    /// Full size along each local axis (default 1, 1, 1); throws ArgumentOutOfRangeException("size")
    /// for a negative component and ArgumentException("size") for a non-finite one.
    const Vector3& size() const noexcept { return _size; }
    void SetSize(const Vector3& value);

    void VisitFields(FieldVisitor& visitor) override;
    detail::ShapeDescription DescribeShape() const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::one();
};

} // namespace engine
