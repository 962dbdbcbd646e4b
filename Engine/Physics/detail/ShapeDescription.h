#pragma once
#include <memory>
#include <vector>

#include "Engine/Math/Bounds.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace engine::detail {

/// A mesh collider's mesh as the physics keeps it: a snapshot taken when the mesh was given.
struct MeshShapeData {
    std::vector<Vector3> points;       ///< every vertex, mesh space
    std::vector<int> triangles;        ///< all sub-meshes' triangles
    std::vector<Vector3> hull;         ///< vertices of the convex hull, mesh space
    std::vector<int> hullTriangles;    ///< the hull's faces as triangles into `hull`
    float hullVolume = 0.0f;           ///< volume of the hull, mesh space
    Bounds bounds;                     ///< box of `points`
};

/// The geometry of one collider in its object's unscaled local frame.
struct ShapeDescription {
    enum class Kind { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    Vector3 center;        ///< box, sphere, capsule: centre of the shape
    Vector3 size;          ///< box: full size
    float radius = 0.0f;   ///< sphere, capsule
    float height = 0.0f;   ///< capsule: full height, caps included
    int direction = 1;     ///< capsule: axis 0 = x, 1 = y, 2 = z
    bool convex = false;   ///< mesh: use the hull
    std::shared_ptr<const MeshShapeData> mesh;
};

/// Where a collider's frame sits in the world: local points map to position + rotation * (scale ⊙ p).
struct WorldFrame {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
    /// A local point in world space.
    Vector3 Apply(Vector3 p) const { return position + rotation * Vector3::Scale(scale, p); }
};

/// Smallest shape dimension the physics builds (world units): zero scale gives this size, never nothing.
inline constexpr float kMinShapeExtent = 1e-4f;

/// Whether every component of `v` is finite.
bool IsFinite(Vector3 v);
/// Whether every component of `q` is finite.
bool IsFinite(Quaternion q);

/// The world box of `desc` placed at `frame`.
Bounds ShapeBounds(const ShapeDescription& desc, const WorldFrame& frame);
/// The point of `desc` at `frame` nearest to `point` (world); `point` itself when inside. A
/// non-convex mesh has no inside: its nearest surface point is answered.
Vector3 ShapeClosestPoint(const ShapeDescription& desc, const WorldFrame& frame, Vector3 point);
/// The world volume of `desc` at `frame` (world units cubed); a flat shape counts as 1 cm thick.
float ShapeVolume(const ShapeDescription& desc, const WorldFrame& frame);
/// The nearest point of triangle (a, b, c) to `p`.
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

} // namespace engine::detail
