#pragma once
#include "Engine/Math/Vector3.h"

namespace engine {

/// A rotation as a unit quaternion (x, y, z, w). Left-handed, y up, z forward; angles in degrees.
/// q1 * q2 rotates by q2 first, then by q1. == compares approximately (Dot > 1 - 1e-6).
struct Quaternion {
    /// Dot products above 1 - this compare equal.
    static constexpr float kEqualDotEpsilon = 1e-6f;

    /// Components: (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2); not a rotation unless unit length.
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    /// The identity rotation (0, 0, 0, 1).
    constexpr Quaternion() = default;
    /// The quaternion (x, y, z, w) as given, not normalised.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// The identity rotation (0, 0, 0, 1).
    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation by z degrees about z, then x about x, then y about y (q = qy * qx * qz).
    static Quaternion Euler(float x, float y, float z);
    /// Euler(euler.x, euler.y, euler.z).
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Rotation by `angle` degrees about `axis` (any length; identity when zero); positive turns clockwise seen from the axis tip.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Rotation taking +z to `forward` with +y as close to `upwards` as possible; identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    /// Shortest rotation taking the direction `fromDirection` to `toDirection`; identity when either is zero.
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    /// The opposite rotation (conjugate over squared norm); identity for a zero quaternion.
    static Quaternion Inverse(Quaternion rotation);
    /// `q` scaled to unit length; identity when its length is (nearly) zero.
    static Quaternion Normalize(Quaternion q);
    /// Four-component dot product.
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees of the rotation taking a to b, [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation along the shortest arc, t clamped to [0, 1]; result normalised.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Spherical interpolation along the shortest arc for any t; result normalised.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Component-wise interpolation along the shortest arc, t clamped to [0, 1]; result normalised.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Component-wise interpolation along the shortest arc for any t; result normalised.
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// `from` turned towards `to` by at most `maxDegreesDelta` (negative turns away), never past `to`.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    /// This rotation scaled to unit length in place; identity when its length is (nearly) zero.
    void Normalize() { *this = Normalize(*this); }
    /// This rotation scaled to unit length; identity when its length is (nearly) zero.
    Quaternion normalized() const { return Normalize(*this); }
    /// Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation.
    Vector3 eulerAngles() const;
};

/// The rotation `rhs` followed by `lhs` (Hamilton product).
constexpr Quaternion operator*(Quaternion lhs, Quaternion rhs) {
    return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
            lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
            lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
            lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
}

/// `point` rotated by `rotation` (assumed unit length).
constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
    // v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q(rotation.x, rotation.y, rotation.z);
    const Vector3 t = Vector3::Cross(q, point) * 2.0f;
    return point + t * rotation.w + Vector3::Cross(q, t);
}

/// True when the rotations are (nearly) the same quaternion: Dot(a, b) > 1 - 1e-6.
constexpr bool operator==(Quaternion a, Quaternion b) {
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEqualDotEpsilon;
}
/// Negation of the approximate ==.
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

} // namespace engine
