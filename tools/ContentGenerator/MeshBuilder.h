#pragma once
#include <string>
#include <vector>

#include "Engine/Math/Math.h"

namespace content {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

/// One closed convex solid: unique corner positions and the faces (polygons of corner indices)
/// around them, each wound so that it faces away from the inside.
struct Solid {
    std::vector<Vector3> corners;
    std::vector<std::vector<int>> faces;

    /// A box of `size` centred at the origin.
    static Solid Box(Vector3 size);
    /// A closed prism along y from y = 0 to `height` with `sides` sides, the bottom ring of radius
    /// `bottom` and the top of radius `top` (equal radii: a cylinder; a small top: a cone).
    static Solid Prism(int sides, float bottom, float top, float height);
    /// A closed solid of revolution about y: `rings` are (radius, height) pairs from bottom to top,
    /// closed by flat caps; `sides` around.
    static Solid Lathe(int sides, const std::vector<Vector2>& rings);
    /// A ball of latitude rings around the origin (`rings` >= 2 bands, `segments` around).
    static Solid Ball(int rings, int segments, Vector3 radii);
    /// The solid moved by the affine `m` (corners computed once, so shared positions stay bit-identical).
    Solid Transformed(const Matrix4x4& m) const;
    /// Turns every face so that it faces away from the centroid of the corners (convex solids), or,
    /// with `aroundY`, side faces away from the y axis (solids of revolution).
    void OrientOutward(bool aroundY = false);
};

/// A triangle mesh under construction, one index list per sub-mesh (material) and optional
/// single-bone skinning. Faces are flat shaded: each face gets its own vertices, whose positions are
/// copies of the solid's corners, so every cut edge meets the same positions on both sides.
struct MeshData {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<int> joints;     // one bone per vertex (weight 1), empty for a static mesh
    std::vector<std::vector<int>> subMeshes;

    /// Adds `solid` to sub-mesh `subMesh`, every vertex bound to `bone` (-1: no skin).
    void Add(const Solid& solid, int subMesh, int bone = -1);
};

} // namespace content
