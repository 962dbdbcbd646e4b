#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "Engine/Math/BoneWeight.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "MeshSlicing/CutterMesh.h"

namespace MeshCutter {

class CutterMesh;

/// The growing buffers of one side of a cut, filled triangle by triangle. Vertices are never shared:
/// every triangle appends three of its own, so `Triangles` after n additions is 0, 1, ..., 3n - 1.
/// Touched only by the worker that runs the cut.
class CutterMeshSide {
public:
    /// Empty lists and no target mesh.
    CutterMeshSide() = default;

    /// Makes `targetMesh` the mesh the index form of AddTriangle copies from and whose bone weights
    /// decide whether this side stores bone weights; it must outlive this side.
    void SetTargetMesh(const CutterMesh& targetMesh) noexcept { _targetMesh = &targetMesh; }
    /// Empties every list, removing the sub-mesh lists themselves.
    void ClearAll();

    /// Copies triangle (p1, p2, p3) of the target mesh, corners in the order given, into sub-mesh
    /// `submesh`. Throws engine::IndexOutOfRangeException when the sub-mesh list does not exist or an
    /// index lies outside the target's arrays, engine::InvalidOperationException without a target mesh;
    /// nothing is added then.
    void AddTriangle(int p1, int p2, int p3, int submesh);
    /// Adds a new triangle into sub-mesh `submesh`, its corners reversed when they wind against
    /// `faceNormal`; bone weights are stored only when the target mesh has them. Throws
    /// engine::IndexOutOfRangeException when the sub-mesh list does not exist.
    void AddTriangle(const std::array<engine::Vector3, 3>& points3, const std::array<engine::Vector3, 3>& normals3,
                     const std::array<engine::Vector2, 3>& uvs3, const std::array<engine::BoneWeight, 3>& boneWeights3,
                     engine::Vector3 faceNormal, int submesh);

    /// Whether the point form of AddTriangle stores `points3` reversed to agree with `faceNormal`.
    [[gnu::always_inline]] static bool WindsAgainst(const std::array<engine::Vector3, 3>& points3, engine::Vector3 faceNormal) {
        const engine::Vector3 edge1 = points3[1] - points3[0], edge2 = points3[2] - points3[0];
        if (const int sign = CertainWindingSign(edge1, edge2, faceNormal)) return sign < 0;
        const engine::Vector3 winding =
            engine::Vector3::Cross(engine::Vector3::Normalize(edge1), engine::Vector3::Normalize(edge2));
        // A degenerate triangle (dot zero or NaN) keeps its order.
        return engine::Vector3::Dot(winding, faceNormal) < 0.0f;
    }
    /// {WindsAgainst(points3, -faceNormal), WindsAgainst(points3, faceNormal)}, the one product serving
    /// both (a cap's triangle is stored on both sides with opposite normals).
    static std::array<bool, 2> WindsAgainstEither(const std::array<engine::Vector3, 3>& points3,
                                                  engine::Vector3 faceNormal) {
        const engine::Vector3 edge1 = points3[1] - points3[0], edge2 = points3[2] - points3[0];
        // Negating the face normal negates the product exactly, and leaves the margins as they are.
        if (const int sign = CertainWindingSign(edge1, edge2, faceNormal)) return {sign > 0, sign < 0};
        const engine::Vector3 winding =
            engine::Vector3::Cross(engine::Vector3::Normalize(edge1), engine::Vector3::Normalize(edge2));
        return {engine::Vector3::Dot(winding, -faceNormal) < 0.0f, engine::Vector3::Dot(winding, faceNormal) < 0.0f};
    }
    /// Makes room for `triangles` more triangles at the end of sub-mesh `submesh` (and of `Triangles`)
    /// in one step, and returns the number of the first new vertex. The new vertices stay zero until
    /// written in place, through the arrays. Throws engine::IndexOutOfRangeException when the sub-mesh
    /// list does not exist; nothing is added then.
    std::size_t Grow(std::size_t triangles, int submesh);
    /// Vertex positions, three per triangle.
    std::vector<engine::Vector3> Vertices;
    /// One normal per vertex.
    std::vector<engine::Vector3> Normals;
    /// One first texture coordinate per vertex.
    std::vector<engine::Vector2> UVs;
    /// Indices of every triangle of every sub-mesh, in the order added.
    std::vector<int> Triangles;
    /// One bone weight per vertex when the target mesh has bone weights, else empty.
    std::vector<engine::BoneWeight> BoneWeights;
    /// One triangle index list per sub-mesh of this side.
    std::vector<std::vector<int>> SubIndices;

private:
    // The sign of dot(cross(normalise(edge1), normalise(edge2)), faceNormal) as the single-precision test
    // finds it, from the unnormalised edges in double precision: no roots, no divisions. 0 when it is not
    // certain: an edge near Normalize's cut-off of 1e-5 or near overflow, a face normal near underflow,
    // a NaN, or a value within 1e-4 of zero relative to the lengths, where the single-precision test's
    // rounding (below 3e-6 of them) could tip it.
    [[gnu::always_inline]] static int CertainWindingSign(engine::Vector3 edge1, engine::Vector3 edge2, engine::Vector3 faceNormal) {
        auto square = [](engine::Vector3 v) {
            return double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z;
        };
        const double s1 = square(edge1), s2 = square(edge2), sf = square(faceNormal);
        if (!(s1 > 1.1e-10 && s1 < 1e30 && s2 > 1.1e-10 && s2 < 1e30 && sf > 1e-20 && sf < 1e30)) return 0;
        const double cx = double{edge1.y} * edge2.z - double{edge1.z} * edge2.y;
        const double cy = double{edge1.z} * edge2.x - double{edge1.x} * edge2.z;
        const double cz = double{edge1.x} * edge2.y - double{edge1.y} * edge2.x;
        const double u = cx * faceNormal.x + cy * faceNormal.y + cz * faceNormal.z;
        if (!(u * u > 1e-8 * s1 * s2 * sf)) return 0;
        return u > 0 ? 1 : -1;
    }

    std::vector<int>& SubMeshList(int submesh);
    bool StoresBoneWeights() const noexcept { return _targetMesh && _targetMesh->HasBoneWeight(); }

    const CutterMesh* _targetMesh = nullptr;
};

} // namespace MeshCutter
