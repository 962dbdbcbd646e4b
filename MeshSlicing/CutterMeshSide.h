#pragma once
#include <array>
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
    /// AddTriangle(p1, p2, p3, submesh) for a caller that has checked the indices against the target's
    /// arrays already and holds `list`, the sub-mesh list of this side to add to: no checks.
    void AddCheckedTriangle(int p1, int p2, int p3, std::vector<int>& list) {
        const CutterMesh& target = *_targetMesh;
        const int base = static_cast<int>(Vertices.size());
        // push_back into reserved room: far cheaper per triangle than ranged inserts.
        for (int i = base; i < base + 3; ++i) list.push_back(i);
        for (int i = base; i < base + 3; ++i) Triangles.push_back(i);
        for (const int p : {p1, p2, p3}) {
            const auto i = static_cast<std::size_t>(p);
            Vertices.push_back(target.Vertices[i]);
            Normals.push_back(target.Normals[i]);
            UVs.push_back(target.UVs[i]);
        }
        if (target.HasBoneWeight())
            for (const int p : {p1, p2, p3}) BoneWeights.push_back(target.BoneWeights[static_cast<std::size_t>(p)]);
    }
    /// Adds a new triangle into sub-mesh `submesh`, its corners reversed when they wind against
    /// `faceNormal`; bone weights are stored only when the target mesh has them. Throws
    /// engine::IndexOutOfRangeException when the sub-mesh list does not exist.
    void AddTriangle(const std::array<engine::Vector3, 3>& points3, const std::array<engine::Vector3, 3>& normals3,
                     const std::array<engine::Vector2, 3>& uvs3, const std::array<engine::BoneWeight, 3>& boneWeights3,
                     engine::Vector3 faceNormal, int submesh);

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
    std::vector<int>& SubMeshList(int submesh);
    bool StoresBoneWeights() const noexcept;

    const CutterMesh* _targetMesh = nullptr;
};

} // namespace MeshCutter
