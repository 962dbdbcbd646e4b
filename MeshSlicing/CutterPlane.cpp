/*
 * Solves for where the ray's line meets the plane and reports the unsigned distance: t of -3 gives
 * 3.
 */
#include "MeshSlicing/CutterPlane.h"

namespace MeshCutter {

bool CutterPlane::Raycast(const engine::Ray& ray, float& distance) const {
    using engine::Vector3;
    const float t = (Vector3::Dot(_normal, _position) - Vector3::Dot(_normal, ray.origin)) /
                    Vector3::Dot(_normal, ray.direction);
    const Vector3 hit = ray.origin + ray.direction * t;
    distance = (hit - ray.origin).magnitude();
    return false;
}

} // namespace MeshCutter
