#include "Engine/Render/Mesh.h"

#include <string>

#include "Engine/Errors/Exceptions.h"

namespace engine {

Mesh::Mesh() : _subMeshes(1) {}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    for (const auto& list : _subMeshes)
        for (int index : list)
            if (index >= static_cast<int>(vertices.size()))
                throw ArgumentException("vertices", "The mesh's triangles use vertex " + std::to_string(index) +
                                                        ", beyond the " + std::to_string(vertices.size()) +
                                                        " vertices given.");
    if (vertices.size() != _vertices.size()) {
        _normals.clear();
        _uv.clear();
        _boneWeights.clear();
    }
    _vertices = std::move(vertices);
    RecalculateBounds();
}

namespace {
template <class T>
void CheckPerVertex(const std::vector<T>& values, std::size_t vertexCount, const char* paramName) {
    if (!values.empty() && values.size() != vertexCount)
        throw ArgumentException(paramName, "Expected " + std::to_string(vertexCount) + " entries (one per vertex) or none, got " +
                                               std::to_string(values.size()) + ".");
}
} // namespace

void Mesh::SetNormals(std::vector<Vector3> normals) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    CheckPerVertex(normals, _vertices.size(), "normals");
    _normals = std::move(normals);
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    CheckPerVertex(uvs, _vertices.size(), "uvs");
    _uv = std::move(uvs);
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    CheckPerVertex(weights, _vertices.size(), "weights");
    _boneWeights = std::move(weights);
}

void Mesh::SetSubMeshCount(int count) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    if (count < 0) throw ArgumentOutOfRangeException("count", "The sub-mesh count cannot be negative.");
    _subMeshes.resize(static_cast<std::size_t>(count));
}

const std::vector<int>& Mesh::GetIndices(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount())
        throw IndexOutOfRangeException("Sub-mesh " + std::to_string(submesh) + " does not exist (the mesh has " +
                                       std::to_string(subMeshCount()) + ").");
    return _subMeshes[static_cast<std::size_t>(submesh)];
}

void Mesh::CheckIndices(const std::vector<int>& indices, const char* paramName) const {
    if (indices.size() % 3 != 0)
        throw ArgumentException(paramName, "The index count " + std::to_string(indices.size()) + " is not a multiple of 3.");
    const int count = static_cast<int>(_vertices.size());
    for (int index : indices)
        if (index < 0 || index >= count)
            throw ArgumentException(paramName, "Index " + std::to_string(index) + " lies outside the " +
                                                   std::to_string(count) + " vertices.");
}

void Mesh::SetIndices(std::vector<int> indices, int submesh) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    GetIndices(submesh); // range check
    CheckIndices(indices, "indices");
    _subMeshes[static_cast<std::size_t>(submesh)] = std::move(indices);
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    GetIndices(submesh);
    CheckIndices(triangles, "triangles");
    _subMeshes[static_cast<std::size_t>(submesh)] = std::move(triangles);
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    CheckIndices(triangles, "triangles");
    _subMeshes.clear();
    _subMeshes.push_back(std::move(triangles));
}

std::vector<int> Mesh::triangles() const {
    std::size_t total = 0;
    for (const auto& list : _subMeshes) total += list.size();
    std::vector<int> result;
    result.reserve(total);
    for (const auto& list : _subMeshes) result.insert(result.end(), list.begin(), list.end());
    return result;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const auto& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    std::vector<Vector3> sums(_vertices.size(), Vector3::zero());
    for (const auto& list : _subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const auto a = static_cast<std::size_t>(list[i]), b = static_cast<std::size_t>(list[i + 1]),
                       c = static_cast<std::size_t>(list[i + 2]);
            // The cross product's length is twice the triangle's area: that is the weight.
            const Vector3 face = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (auto& n : sums) n = Vector3::Normalize(n);
    _normals = std::move(sums);
}

void Mesh::Clear() {
    ++_version; // counted before a possible throw: a spare re-upload is harmless
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _boneWeights.clear();
    _bindposes.clear();
    _subMeshes.assign(1, {});
    _bounds = Bounds();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(*this);
    copy->assetPath.clear();
    return copy;
}

} // namespace engine
