#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Math/BoneWeight.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// Triangle mesh data: per-vertex arrays (positions, normals, first texture coordinates, bone
/// weights), bind poses and one triangle index list per sub-mesh. Held by std::shared_ptr; not
/// thread-safe: build and change it on the game thread, copy its arrays for worker threads.
///
/// Per-vertex arrays other than the positions are either empty or exactly as long as
/// `vertices()`; the setters enforce it. Setting positions of another count empties the
/// normals, texture coordinates and bone weights (they describe vertices that are gone) and keeps
/// the index lists, which must still lie inside the new array. Bind poses are per bone and stay.
/// Winding: a triangle (a, b, c) faces Cross(b - a, c - a).
class Mesh : public Asset {
public:
    /// An empty mesh: no vertices, one empty sub-mesh.
    Mesh();

    /// Vertex positions in mesh space.
    const std::vector<Vector3>& vertices() const noexcept { return _vertices; }
    /// Replaces the positions and recomputes `bounds()`; throws ArgumentException("vertices") when
    /// an index of some sub-mesh would lie outside the new array (the mesh is then unchanged).
    void SetVertices(std::vector<Vector3> vertices);

    /// Vertex normals (empty or one per vertex).
    const std::vector<Vector3>& normals() const noexcept { return _normals; }
    /// Replaces the normals; throws ArgumentException("normals") unless empty or one per vertex.
    void SetNormals(std::vector<Vector3> normals);

    /// First texture-coordinate set (empty or one per vertex).
    const std::vector<Vector2>& uv() const noexcept { return _uv; }
    /// Replaces the first texture coordinates; throws ArgumentException("uvs") unless empty or one per vertex.
    void SetUVs(std::vector<Vector2> uvs);

    /// Skin weights of four bones per vertex (empty for a mesh without skin).
    const std::vector<BoneWeight>& boneWeights() const noexcept { return _boneWeights; }
    /// Replaces the bone weights; throws ArgumentException("weights") unless empty or one per vertex.
    void SetBoneWeights(std::vector<BoneWeight> weights);

    /// Per bone, the matrix from mesh space to that bone's space in the bind pose.
    const std::vector<Matrix4x4>& bindposes() const noexcept { return _bindposes; }
    /// Replaces the bind poses.
    void SetBindposes(std::vector<Matrix4x4> bindposes) { _bindposes = std::move(bindposes); }

    /// Number of sub-meshes (index lists), 0 or more.
    int subMeshCount() const noexcept { return static_cast<int>(_subMeshes.size()); }
    /// Sets the number of sub-meshes: new ones start empty, surplus ones are dropped; throws
    /// ArgumentOutOfRangeException("count") when negative.
    void SetSubMeshCount(int count);
    /// Index list of sub-mesh `submesh`, three indices per triangle; throws
    /// IndexOutOfRangeException outside 0..subMeshCount()-1.
    const std::vector<int>& GetIndices(int submesh) const;
    /// Replaces the triangle list of sub-mesh `submesh` (IndexOutOfRangeException outside
    /// 0..subMeshCount()-1); throws ArgumentException("indices") when its length is not a
    /// multiple of 3 or an index lies outside `vertices()`. The mesh is unchanged on a throw.
    void SetIndices(std::vector<int> indices, int submesh);
    /// The same as SetIndices, with the error naming "triangles".
    void SetTriangles(std::vector<int> triangles, int submesh);
    /// Makes `triangles` the whole mesh: one sub-mesh holding it (validated as SetIndices).
    void SetTriangles(std::vector<int> triangles);
    /// The triangle lists of all sub-meshes, concatenated in sub-mesh order.
    std::vector<int> triangles() const;

    /// Axis-aligned box of the vertices in mesh space (empty at the origin for no vertices);
    /// kept up to date by SetVertices.
    const Bounds& bounds() const noexcept { return _bounds; }
    /// Recomputes `bounds()` from the vertices.
    void RecalculateBounds();
    /// Replaces the normals by the area-weighted sum of the face normals of every triangle using
    /// each vertex (all sub-meshes), normalised; vertices in no triangle get the zero vector.
    void RecalculateNormals();

    /// Counts the changes made to the arrays, so that the renderer re-uploads a changed mesh.
    std::uint32_t version() const noexcept { return _version; }
    /// Marks the mesh as changed, so that the renderer uploads it again.
    void MarkChanged() noexcept { ++_version; }

    /// Empties every array and leaves one empty sub-mesh; the name stays.
    void Clear();

    /// A deep copy with the same name and no asset path (the copy is not the loaded file).
    std::shared_ptr<Mesh> Clone() const;

private:
    void CheckIndices(const std::vector<int>& indices, const char* paramName) const;

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4x4> _bindposes;
    std::vector<std::vector<int>> _subMeshes;
    Bounds _bounds;
    std::uint32_t _version = 0;
};

} // namespace engine
