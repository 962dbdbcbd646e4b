#pragma once
#include "Engine/Errors/Exceptions.h"
#include "Engine/Math/Mathf.h"

#include <cmath>

namespace engine {

/// A 2D vector or point; == compares approximately (squared distance below 9.99999944e-11).
struct Vector2 {
    /// Squared distance below which two vectors compare equal.
    static constexpr float kEqualSqrDistance = 9.99999944e-11f;
    /// Lengths at or below this normalise to zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    /// Components: x to the right, y up.
    float x = 0.0f, y = 0.0f;

    /// The zero vector.
    constexpr Vector2() = default;
    /// The vector (x, y).
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    /// Component 0 (x) or 1 (y); throws IndexOutOfRangeException for any other index.
    constexpr float& operator[](int index) {
        switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw IndexOutOfRangeException("Invalid Vector2 index!");
        }
    }
    /// Component 0 (x) or 1 (y); throws IndexOutOfRangeException for any other index.
    constexpr float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// This vector scaled to length 1, or zero when its length is 1e-5 or less.
    Vector2 normalized() const {
        const float mag = magnitude();
        return mag > kNormalizeEpsilon ? Vector2(x / mag, y / mag) : Vector2();
    }
    /// Scales this vector to length 1 in place, or sets it to zero when its length is 1e-5 or less.
    void Normalize() { *this = normalized(); }

    /// (0, 0).
    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    /// (1, 1).
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    /// (0, 1).
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    /// (0, -1).
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    /// (1, 0).
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    /// (-1, 0).
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }

    /// Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    /// a + (b - a) * t for any t.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    /// Component-wise maximum.
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    /// Unsigned angle between the two directions in degrees, [0, 180]; 0 when either is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
};

/// Component-wise sum.
constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
/// Component-wise difference.
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
/// The opposite vector.
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
/// The vector itself.
constexpr Vector2 operator+(Vector2 a) { return a; }
/// Each component times d.
constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
/// Each component times d.
constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
/// Each component divided by d (infinite or NaN components when d is 0).
constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
/// Adds b in place.
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
/// Subtracts b in place.
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
/// Multiplies by d in place.
constexpr Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
/// Divides by d in place.
constexpr Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
/// True when the squared distance between a and b is below 9.99999944e-11.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < Vector2::kEqualSqrDistance; }
/// Negation of the approximate ==.
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

} // namespace engine
