#pragma once
#include "Engine/Math/Vector2.h"

namespace engine {

/// An axis-aligned rectangle in screen pixels (origin bottom-left): its lower-left corner and size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    /// The lower-left corner.
    constexpr Vector2 min() const { return {x, y}; }
    /// The upper-right corner.
    constexpr Vector2 max() const { return {x + width, y + height}; }
    /// The size.
    constexpr Vector2 size() const { return {width, height}; }
    /// Whether `point` lies inside: lower and left edges included, upper and right edges excluded.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

} // namespace engine
