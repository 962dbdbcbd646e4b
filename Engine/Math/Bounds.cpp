/*
 * Finds where a ray enters a box by narrowing one range of ray parameters axis by axis.
 */
#include "Engine/Math/Bounds.h"

#include <algorithm>
#include <limits>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    // Slab test: intersect the ray's parameter range with each axis' [min, max] slab.
    const Vector3 lo = min(), hi = max();
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray parallel to this slab has no crossing to divide for; it misses unless its origin
        // lies between the faces.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;
    // From the centre of a box spanning -1 to 1, a unit ray along x has tNear -1, reported as 0.
    if (distance != nullptr) *distance = std::max(tNear, 0.0f);
    return true;
}

} // namespace engine
