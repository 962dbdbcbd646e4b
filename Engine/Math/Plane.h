#pragma once
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// The points p with Dot(normal, p) + distance == 0; `normal` has unit length (zero for a degenerate plane).
struct Plane {
    /// Unit normal; the plane's front side is the side it points to.
    Vector3 normal;
    /// Signed distance term: the plane lies at -distance along normal from the origin.
    float distance = 0.0f;

    /// A degenerate plane (zero normal).
    constexpr Plane() = default;
    /// The plane through `inPoint` facing `inNormal` (normalised).
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    /// The points p with Dot(normalised inNormal, p) + d == 0.
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    /// The plane through a, b and c, facing Cross(b - a, c - a) (clockwise winding seen from the front).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    /// Signed distance from `point` to the plane, positive on the normal's side.
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    /// True when `point` is strictly on the normal's side.
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    /// True when both points are strictly on the normal's side, or neither is.
    constexpr bool SameSide(Vector3 inPt0, Vector3 inPt1) const { return GetSide(inPt0) == GetSide(inPt1); }
    /// True when `ray` hits the plane in front of its origin; `enter` gets the signed distance along the ray
    /// (negative when the plane is behind, 0 when the ray runs parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vector3::Dot(ray.direction, normal);
        const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(along, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
    /// The point of the plane nearest to `point`.
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    /// Turns the plane to face the other way (same points).
    constexpr void Flip() {
        normal = -normal;
        distance = -distance;
    }
    /// The same points facing the other way.
    constexpr Plane flipped() const {
        Plane p = *this;
        p.Flip();
        return p;
    }
    /// Moves the plane by `translation`: a point p on it ends up at p + translation.
    constexpr void Translate(Vector3 translation) { distance -= Vector3::Dot(normal, translation); }
    /// A copy of `plane` moved by `translation`.
    static constexpr Plane Translate(Plane plane, Vector3 translation) {
        plane.Translate(translation);
        return plane;
    }
};

} // namespace engine
