/*
 * Holds mesh data in plain arrays, so a cut can run without touching the engine's mesh. The two
 * constructors defined here fill the arrays, note whether there are bone weights, and hand the
 * index lists to SetIndices, which keeps the sub-mesh count equal to the number of lists.
 * GetIndices relies on that count for its bounds check.
 */
#include "MeshSlicing/CutterMesh.h"

#include <string>
#include <utility>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/Mesh.h"

namespace MeshCutter {

CutterMesh::CutterMesh(std::vector<engine::Vector3> vertices, std::vector<engine::Vector3> normals,
                       std::vector<engine::Vector2> uvs, std::vector<engine::BoneWeight> boneWeights,
                       std::vector<std::vector<int>> subMeshIndices)
    : Vertices(std::move(vertices)), Normals(std::move(normals)), UVs(std::move(uvs)),
      BoneWeights(std::move(boneWeights)) {
    // Read from the member, as the parameter has been moved from. The flag is set once and does
    // not follow later changes to BoneWeights.
    _hasBoneWeight = !BoneWeights.empty();
    SetIndices(std::move(subMeshIndices));
}

CutterMesh::CutterMesh(std::shared_ptr<engine::Mesh> mesh) : Mesh(std::move(mesh)) {
    if (!Mesh) throw engine::ArgumentNullException("mesh");
    Vertices = Mesh->vertices();
    Normals = Mesh->normals();
    UVs = Mesh->uv();
    BoneWeights = Mesh->boneWeights();
    _hasBoneWeight = !BoneWeights.empty();
    std::vector<std::vector<int>> indices(static_cast<std::size_t>(Mesh->subMeshCount()));
    for (int k = 0; k < Mesh->subMeshCount(); ++k) indices[static_cast<std::size_t>(k)] = Mesh->GetIndices(k);
    SetIndices(std::move(indices));
}

const std::vector<int>& CutterMesh::GetIndices(int index) const {
    if (index < 0 || index >= _subMeshCount)
        throw engine::IndexOutOfRangeException("Sub-mesh " + std::to_string(index) + " does not exist; the mesh has " +
                                               std::to_string(_subMeshCount) + ".");
    return _subMeshIndices[static_cast<std::size_t>(index)];
}

std::vector<std::vector<int>> CutterMesh::TakeIndices() {
    // Zeroed together with the lists, so that GetIndices then throws for every index.
    _subMeshCount = 0;
    return std::exchange(_subMeshIndices, {});
}

void CutterMesh::SetIndices(std::vector<std::vector<int>> indices) {
    _subMeshIndices = std::move(indices);
    _subMeshCount = static_cast<int>(_subMeshIndices.size());
}

} // namespace MeshCutter
