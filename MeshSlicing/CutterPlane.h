#pragma once
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"

namespace MeshCutter {

/// A cutting plane: a point and a unit normal. Fixed after construction; safe to read from any thread.
class CutterPlane {
public:
    /// The plane through `position` facing `normal`; the normal is normalised (1e-5 or shorter gives zero).
    CutterPlane(engine::Vector3 position, engine::Vector3 normal)
        : _position(position), _normal(engine::Vector3::Normalize(normal)) {}

    /// The point the plane was built with, unchanged.
    const engine::Vector3& Position() const noexcept { return _position; }
    /// The unit normal (zero for a degenerate plane).
    const engine::Vector3& Normal() const noexcept { return _normal; }

    /// True when `point` lies strictly on the side the normal points to (the left side); points on the
    /// plane, the plane point itself and every point of a zero-normal plane are on the right side.
    bool GetSide(engine::Vector3 point) const {
        const engine::Vector3 direction = engine::Vector3::Normalize(point - _position);
        return engine::Vector3::Dot(_normal, direction) > 0.0f;
    }

    /// Writes to `distance` how far the ray's origin is from the ray's crossing with the plane (never
    /// negative, also for a crossing behind the origin). Always answers false: callers use the distance.
    bool Raycast(const engine::Ray& ray, float& distance) const;

private:
    engine::Vector3 _position;
    engine::Vector3 _normal;
};

} // namespace MeshCutter
