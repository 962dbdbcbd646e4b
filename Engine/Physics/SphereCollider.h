#pragma once
#include "Engine/Physics/Collider.h"

namespace engine {

/// A sphere collider of `radius` (local units, scaled by the largest axis of the world scale).
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    /// Centre in the object's local space.
    const Vector3& center() const noexcept { return _center; }
    void SetCenter(const Vector3& value);
    /// Radius (default 0.5); throws ArgumentOutOfRangeException("radius") when negative and
    /// ArgumentException("radius") when not finite.
    float radius() const noexcept { return _radius; }
    void SetRadius(float value);

    void VisitFields(FieldVisitor& visitor) override;
    detail::ShapeDescription DescribeShape() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

} // namespace engine
