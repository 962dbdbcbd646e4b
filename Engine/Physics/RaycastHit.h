#pragma once
#include "Engine/Math/Vector3.h"

namespace engine {

class Collider;

/// The nearest hit of a ray cast.
struct RaycastHit {
    /// The collider hit (valid until that collider is freed; null when nothing was hit).
    Collider* collider = nullptr;
    /// World point where the ray met the collider's surface.
    Vector3 point;
    /// Unit surface normal at `point`, world space, facing the ray's origin side.
    Vector3 normal;
    /// Distance from the ray's origin to `point`, world units.
    float distance = 0.0f;
};

} // namespace engine
