#pragma once
#include "Engine/Math/Vector3.h"

namespace engine {

/// A half-line from `origin` along `direction` (unit length, or zero when built from a too short one).
struct Ray {
    /// Start point, world units.
    Vector3 origin;
    /// Unit direction when built by the constructor; assigning it directly skips the normalisation.
    Vector3 direction;

    /// A ray at the origin with a zero direction.
    constexpr Ray() = default;
    /// A ray from `origin_` along `direction_` normalised (zero when its length is 1e-5 or less).
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    /// The point `distance` units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
