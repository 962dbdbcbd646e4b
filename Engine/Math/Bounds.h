#pragma once
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// An axis-aligned box given by its centre and half-size (`extents`, each >= 0 for a valid box).
struct Bounds {
    /// Centre of the box.
    Vector3 center;
    /// Half the size along each axis.
    Vector3 extents;

    /// An empty box at the origin.
    constexpr Bounds() = default;
    /// The box centred on `center_` with full size `size` along each axis.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    /// Full size along each axis (2 * extents).
    constexpr Vector3 size() const { return extents * 2.0f; }
    /// Sets the full size, keeping the centre.
    constexpr void SetSize(Vector3 value) { extents = value * 0.5f; }
    /// The corner with the smallest coordinates.
    constexpr Vector3 min() const { return center - extents; }
    /// The corner with the largest coordinates.
    constexpr Vector3 max() const { return center + extents; }
    /// Sets the box to span [min, max] (min <= max component-wise).
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    /// Grows the box just enough to hold `point`.
    constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    /// Grows the box just enough to hold `bounds`.
    constexpr void Encapsulate(const Bounds& bounds) {
        SetMinMax(Vector3::Min(min(), bounds.min()), Vector3::Max(max(), bounds.max()));
    }
    /// Grows the full size by `amount` along every axis (half on each side).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    /// Grows the full size by `amount` per axis (half on each side).
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
    /// True when `point` is inside or on the surface.
    constexpr bool Contains(Vector3 point) const {
        const Vector3 lo = min(), hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    /// True when the two boxes overlap or touch.
    constexpr bool Intersects(const Bounds& bounds) const {
        const Vector3 lo = min(), hi = max(), otherLo = bounds.min(), otherHi = bounds.max();
        return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
               lo.z <= otherHi.z && hi.z >= otherLo.z;
    }
    /// True when `ray` meets the box; `distance` (may be null) gets the distance to the entry point, 0 from inside.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    /// The point of the box (surface or inside) nearest to `point`; `point` itself when inside.
    constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Max(min(), Vector3::Min(max(), point)); }
    /// Squared distance from `point` to the box; 0 when inside.
    constexpr float SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }
};

/// True when centres and extents compare equal (approximately, as Vector3 does).
constexpr bool operator==(const Bounds& lhs, const Bounds& rhs) {
    return lhs.center == rhs.center && lhs.extents == rhs.extents;
}
/// Negation of the approximate ==.
constexpr bool operator!=(const Bounds& lhs, const Bounds& rhs) { return !(lhs == rhs); }

} // namespace engine
