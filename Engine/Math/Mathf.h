#pragma once
#include <cmath>
#include <limits>

namespace engine {

/// Scalar helpers and constants for game code; angles in degrees unless a name says radians.
struct Mathf {
    /// The ratio of a circle's circumference to its diameter.
    static constexpr float PI = 3.14159265358979f;
    /// Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    /// Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 360.0f / (PI * 2.0f);
    /// The smallest positive float (a denormal, 1.401298e-45f); flushed to 0 where denormals are off.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    /// Positive infinity.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    /// Negative infinity.
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    /// `value` limited to [min, max]; min wins when min > max.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    /// `value` limited to [min, max]; min wins when min > max.
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    /// `value` limited to [0, 1]; NaN gives 0.
    static constexpr float Clamp01(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// a + (b - a) * t for any t.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Absolute value.
    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    /// Absolute value (undefined for INT_MIN).
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    /// The smaller of a and b.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    /// The smaller of a and b.
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    /// The larger of a and b.
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    /// The larger of a and b.
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    /// True when |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon).
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }
    /// `current` moved towards `target` by at most `maxDelta` (a negative maxDelta moves away).
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
    }
    /// 1 for f >= 0 (including -0), otherwise -1.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    /// Square root; NaN for negative input.
    static float Sqrt(float f) { return std::sqrt(f); }
    /// Largest whole number <= f.
    static float Floor(float f) { return std::floor(f); }
    /// Smallest whole number >= f.
    static float Ceil(float f) { return std::ceil(f); }
    /// Nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float f) {
        const float r = std::round(f);
        return Abs(f - std::trunc(f)) == 0.5f ? 2.0f * std::round(f * 0.5f) : r;
    }
    /// Floor(f) as an int; f must lie within the int range.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    /// Ceil(f) as an int; f must lie within the int range.
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    /// Round(f) as an int (halves to even); f must lie within the int range.
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    /// Sine of an angle in radians.
    static float Sin(float radians) { return std::sin(radians); }
    /// Cosine of an angle in radians.
    static float Cos(float radians) { return std::cos(radians); }
    /// Angle in radians of the point (x, y) from the x axis, in [-PI, PI].
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    /// t wrapped into [0, length) (length > 0); works for negative t.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    /// t bounced back and forth between 0 and length (length > 0).
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    /// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    /// Lerp of angles in degrees along the shortest way round; t clamped to [0, 1].
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    /// Critically damped approach of `current` to `target`, reaching it in about `smoothTime` seconds.
    /// `currentVelocity` (units/s) carries between calls; speed is capped at `maxSpeed`; `deltaTime` in seconds.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
};

} // namespace engine
