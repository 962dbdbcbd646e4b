#pragma once
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector4.h"

namespace engine {

/// A linear RGBA colour, components nominally in [0, 1] (not clamped); == compares approximately like Vector4.
struct Color {
    /// Red, green, blue and alpha (1 = opaque).
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    /// Opaque black (0, 0, 0, 1).
    constexpr Color() = default;
    /// The colour (r, g, b, a); alpha defaults to opaque.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// (1, 1, 1, 1).
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// (0, 0, 0, 1).
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// (1, 0, 0, 1).
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    /// (0, 1, 0, 1).
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    /// (0, 0, 1, 1).
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// Fully transparent black (0, 0, 0, 0).
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    /// (0.5, 0.5, 0.5, 1).
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    /// Component-wise a + (b - a) * t with t clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }
    /// Component-wise a + (b - a) * t for any t.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    /// The components as (r, g, b, a).
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
};

/// Component-wise sum (alpha included).
constexpr Color operator+(Color lhs, Color rhs) { return {lhs.r + rhs.r, lhs.g + rhs.g, lhs.b + rhs.b, lhs.a + rhs.a}; }
/// Component-wise difference (alpha included).
constexpr Color operator-(Color lhs, Color rhs) { return {lhs.r - rhs.r, lhs.g - rhs.g, lhs.b - rhs.b, lhs.a - rhs.a}; }
/// Component-wise product, i.e. tinting (alpha included).
constexpr Color operator*(Color lhs, Color rhs) { return {lhs.r * rhs.r, lhs.g * rhs.g, lhs.b * rhs.b, lhs.a * rhs.a}; }
/// Every component (alpha included) times d.
constexpr Color operator*(Color lhs, float d) { return {lhs.r * d, lhs.g * d, lhs.b * d, lhs.a * d}; }
/// Every component (alpha included) times d.
constexpr Color operator*(float d, Color rhs) { return rhs * d; }
/// Every component (alpha included) divided by d.
constexpr Color operator/(Color lhs, float d) { return {lhs.r / d, lhs.g / d, lhs.b / d, lhs.a / d}; }
/// True when the colours compare equal as Vector4 (squared difference below 9.99999944e-11).
constexpr bool operator==(Color lhs, Color rhs) { return lhs.ToVector4() == rhs.ToVector4(); }
/// Negation of the approximate ==.
constexpr bool operator!=(Color lhs, Color rhs) { return !(lhs == rhs); }

} // namespace engine
