#pragma once
#include "Engine/Errors/Exceptions.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector2.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

/// A 3D vector or point (left-handed: x right, y up, z forward); == compares approximately.
struct Vector3 {
    /// Squared distance below which two vectors compare equal.
    static constexpr float kEqualSqrDistance = 9.99999944e-11f;
    /// Lengths at or below this normalise to zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    /// Components: x to the right, y up, z forward.
    float x = 0.0f, y = 0.0f, z = 0.0f;

    /// The zero vector.
    constexpr Vector3() = default;
    /// The vector (x, y, z).
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// The vector (v.x, v.y, z).
    explicit constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    /// Component 0 (x), 1 (y) or 2 (z); throws IndexOutOfRangeException for any other index.
    constexpr float& operator[](int index) {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw IndexOutOfRangeException("Invalid Vector3 index!");
        }
    }
    /// Component 0 (x), 1 (y) or 2 (z); throws IndexOutOfRangeException for any other index.
    constexpr float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    /// The (x, y) part.
    constexpr Vector2 xy() const { return {x, y}; }
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// This vector scaled to length 1, or zero when its length is 1e-5 or less.
    Vector3 normalized() const { return Normalize(*this); }
    /// Scales this vector to length 1 in place, or sets it to zero when its length is 1e-5 or less.
    void Normalize() { *this = Normalize(*this); }

    /// (0, 0, 0).
    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1).
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    /// (0, 1, 0).
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    /// (0, -1, 0).
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    /// (0, 0, 1).
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    /// (0, 0, -1).
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    /// (1, 0, 0).
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    /// (-1, 0, 0).
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

    /// Dot product.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product; Cross(up, forward) == right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    /// a + (b - a) * t for any t.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// v scaled to length 1, or zero when its length is 1e-5 or less.
    static Vector3 Normalize(Vector3 v) {
        const float mag = v.magnitude();
        return mag > kNormalizeEpsilon ? Vector3(v.x / mag, v.y / mag, v.z / mag) : Vector3();
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// The part of `vector` along `onNormal` (any length); zero when onNormal is zero.
    static constexpr Vector3 Project(Vector3 vector, Vector3 onNormal) {
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) return {};
        const float d = Dot(vector, onNormal) / sqrMag;
        return {onNormal.x * d, onNormal.y * d, onNormal.z * d};
    }
    /// `vector` with its part along `planeNormal` removed.
    static constexpr Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
        const Vector3 p = Project(vector, planeNormal);
        return {vector.x - p.x, vector.y - p.y, vector.z - p.z};
    }
    /// Unsigned angle between the two directions in degrees, [0, 180]; 0 when either is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    /// Angle(from, to) in degrees, positive when the turn is clockwise seen from the tip of `axis` (as AngleAxis turns).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    /// `current` moved towards `target` by at most `maxDistanceDelta`, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 delta(target.x - current.x, target.y - current.y, target.z - current.z);
        const float sqrDist = delta.sqrMagnitude();
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        const float k = maxDistanceDelta / std::sqrt(sqrDist);
        return {current.x + delta.x * k, current.y + delta.y * k, current.z + delta.z * k};
    }
    /// `vector` shortened to at most `maxLength`, direction kept.
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength) {
        const float sqrMag = vector.sqrMagnitude();
        if (sqrMag <= maxLength * maxLength) return vector;
        const float k = maxLength / std::sqrt(sqrMag);
        return {vector.x * k, vector.y * k, vector.z * k};
    }
    /// Component-wise minimum.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// `inDirection` mirrored off the surface with unit normal `inNormal`.
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        const float k = -2.0f * Dot(inNormal, inDirection);
        return {inNormal.x * k + inDirection.x, inNormal.y * k + inDirection.y, inNormal.z * k + inDirection.z};
    }
    /// True when every component has the same bits (so -0 differs from 0 and a NaN equals the same NaN).
    static constexpr bool ExactlyEqual(Vector3 a, Vector3 b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    }
};

/// Component-wise sum.
constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
/// Component-wise difference.
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
/// The opposite vector.
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
/// The vector itself.
constexpr Vector3 operator+(Vector3 a) { return a; }
/// Each component times d.
constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
/// Each component times d.
constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
/// Each component divided by d (infinite or NaN components when d is 0).
constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
/// Adds b in place.
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
/// Subtracts b in place.
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
/// Multiplies by d in place.
constexpr Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
/// Divides by d in place.
constexpr Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
/// True when the squared distance between a and b is below 9.99999944e-11.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < Vector3::kEqualSqrDistance; }
/// Negation of the approximate ==.
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

} // namespace engine
