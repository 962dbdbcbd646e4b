#pragma once
#include "Engine/Errors/Exceptions.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector3.h"

#include <cmath>

namespace engine {

/// A 4D vector (homogeneous points, shader parameters); == compares approximately.
struct Vector4 {
    /// Squared distance below which two vectors compare equal.
    static constexpr float kEqualSqrDistance = 9.99999944e-11f;
    /// Lengths at or below this normalise to zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    /// Components; w is 1 for points and 0 for directions in homogeneous use.
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    /// The zero vector.
    constexpr Vector4() = default;
    /// The vector (x, y, z, w).
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// The vector (v.x, v.y, v.z, w): w = 1 for a point, 0 for a direction.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    /// Component 0 (x) to 3 (w); throws IndexOutOfRangeException for any other index.
    constexpr float& operator[](int index) {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw IndexOutOfRangeException("Invalid Vector4 index!");
        }
    }
    /// Component 0 (x) to 3 (w); throws IndexOutOfRangeException for any other index.
    constexpr float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    /// The (x, y, z) part, w dropped (no divide).
    constexpr Vector3 xyz() const { return {x, y, z}; }
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// This vector scaled to length 1, or zero when its length is 1e-5 or less.
    Vector4 normalized() const {
        const float mag = magnitude();
        return mag > kNormalizeEpsilon ? Vector4(x / mag, y / mag, z / mag, w / mag) : Vector4();
    }
    /// Scales this vector to length 1 in place, or sets it to zero when its length is 1e-5 or less.
    void Normalize() { *this = normalized(); }

    /// (0, 0, 0, 0).
    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1, 1).
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// Dot product.
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Distance between a and b.
    static float Distance(Vector4 a, Vector4 b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    /// a + (b - a) * t for any t.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    /// Component-wise product.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
};

/// Component-wise sum.
constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
/// Component-wise difference.
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
/// The opposite vector.
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
/// The vector itself.
constexpr Vector4 operator+(Vector4 a) { return a; }
/// Each component times d.
constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
/// Each component times d.
constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
/// Each component divided by d (infinite or NaN components when d is 0).
constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
/// Adds b in place.
constexpr Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
/// Subtracts b in place.
constexpr Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
/// Multiplies by d in place.
constexpr Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
/// Divides by d in place.
constexpr Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
/// True when the squared distance between a and b is below 9.99999944e-11.
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < Vector4::kEqualSqrDistance; }
/// Negation of the approximate ==.
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

} // namespace engine
