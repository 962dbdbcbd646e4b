#pragma once
#include <memory>
#include <vector>

#include "Engine/Math/BoneWeight.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace engine {
class Mesh;
}

namespace MeshCutter {

/// A mesh as plain arrays with one triangle index list per sub-mesh: the snapshot a cut reads on the
/// worker, and each half it produces. Plain data: touched by one thread at a time.
class CutterMesh {
public:
    /// An empty mesh: no arrays, no sub-mesh.
    CutterMesh() = default;
    /// Snapshot of `mesh` (non-null): copies its vertices, normals, first uvs, bone weights and the index
    /// list of every sub-mesh. Game thread; the only place where engine mesh data is read.
    explicit CutterMesh(std::shared_ptr<engine::Mesh> mesh);
    /// Snapshot of plain arrays, as the engine-mesh form stores them (no source mesh); `boneWeights` is
    /// empty for a mesh without skin.
    CutterMesh(std::vector<engine::Vector3> vertices, std::vector<engine::Vector3> normals,
               std::vector<engine::Vector2> uvs, std::vector<engine::BoneWeight> boneWeights,
               std::vector<std::vector<int>> subMeshIndices);

    /// Number of sub-meshes (index lists).
    int SubMeshCount() const noexcept { return _subMeshCount; }
    /// Whether the source mesh had bone weights (false for a slicing result).
    bool HasBoneWeight() const noexcept { return _hasBoneWeight; }
    /// Index list of sub-mesh `index`; throws engine::IndexOutOfRangeException outside 0..SubMeshCount()-1.
    const std::vector<int>& GetIndices(int index) const;
    /// Stores the index lists and sets the sub-mesh count to their number.
    void SetIndices(std::vector<std::vector<int>> indices);
    /// Moves the index lists out, leaving a mesh without sub-meshes.
    std::vector<std::vector<int>> TakeIndices();

    /// The source mesh of a snapshot; null for a slicing result.
    std::shared_ptr<engine::Mesh> Mesh;
    /// The triangles of all sub-meshes in the order they were added; empty in a snapshot.
    std::vector<int> Triangles;
    /// Vertex positions.
    std::vector<engine::Vector3> Vertices;
    /// One normal per vertex.
    std::vector<engine::Vector3> Normals;
    /// First texture coordinates, one per vertex.
    std::vector<engine::Vector2> UVs;
    /// One bone weight per vertex; empty for a mesh without skin weights.
    std::vector<engine::BoneWeight> BoneWeights;

private:
    int _subMeshCount = 0;
    std::vector<std::vector<int>> _subMeshIndices;
    bool _hasBoneWeight = false;
};

} // namespace MeshCutter
