#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/Renderer.h"

namespace engine {

/// Draws a mesh deformed by a skeleton: each vertex follows up to four bones by its bone weights.
/// Bone i of the mesh's weights is bones()[i], bind pose i is sharedMesh()->bindposes()[i].
/// Game thread.
class SkinnedMeshRenderer : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer)
public:
    SkinnedMeshRenderer() = default;

    /// The skinned mesh (shared asset); may be null.
    const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return _sharedMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _sharedMesh = std::move(mesh); }
    /// The bone transforms, in the order the bone weights index them; entries may be empty.
    const std::vector<Handle<Transform>>& bones() const noexcept { return _bones; }
    void SetBones(std::vector<Handle<Transform>> bones) { _bones = std::move(bones); }
    /// The top of the skeleton (null when not set or gone).
    Transform* rootBone() const noexcept { return _rootBone.get(); }
    void SetRootBone(Transform* bone);

    /// Replaces the contents of `into` (its name stays) with the shared mesh in its current pose:
    /// - With bone weights, each vertex v and normal n, with the skin matrix
    ///   M = sum over the slots with weight w_k != 0 of w_k * (bones[b_k].localToWorldMatrix() *
    ///   bindposes[b_k]) (weights used as given), become v' = F * M * v and
    ///   n' = normalise(inverse-transpose(3x3 of F * M) * n), where
    ///   F = inverse(TRS(this transform's world position, world rotation, (1, 1, 1))): the
    ///   renderer's rotated frame at world scale. A vertex whose four weights are all zero is taken
    ///   as unweighted (below).
    /// - Without bone weights (or for an unweighted vertex), v' = Scale(this transform's lossy
    ///   scale) * v and n' the normal carried by that scale, normalised.
    /// uv, the sub-mesh count and the index lists are copied; normals stay empty when the shared
    /// mesh has none; bone weights and bind poses are not copied (the result is a static mesh).
    /// Without a shared mesh, `into` is emptied. Throws InvalidOperationException when a slot
    /// with non-zero weight names a bone missing from bones() or the bind poses, or gone; `into`
    /// is then unchanged.
    void BakeMesh(Mesh& into) const;

    /// Per bone, the skin matrix bones()[i].localToWorldMatrix() * bindposes[i] (mesh space to
    /// world space); `valid[i]` is 0 where the bone is missing or gone or has no bind pose. Empty
    /// without a shared mesh. The renderer skins on the GPU from these.
    void WorldSkinMatrices(std::vector<Matrix4x4>& matrices, std::vector<char>& valid) const;

    /// World-space box of the vertices in their current pose (the shared mesh's bounds carried by
    /// the object's transform when the mesh has no weights or cannot be posed); an empty box at
    /// the object's position without a mesh.
    Bounds bounds() const override;
    /// bounds() from the skin matrices WorldSkinMatrices has just given, for a caller that needs
    /// both (the renderer each frame): the bones are not posed twice.
    Bounds BoundsFromSkin(const std::vector<Matrix4x4>& matrices, const std::vector<char>& valid) const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    /// frame * bones[i].localToWorldMatrix() * bindposes[i] per bone; `valid[i]` false where the
    /// bone or its bind pose is missing.
    void BoneMatrices(const Matrix4x4& frame, std::vector<Matrix4x4>& matrices, std::vector<char>& valid) const;

    /// The shared mesh's distinct vertices (position and weights alike), which bounds() skins:
    /// seams repeat them. Made again when the mesh or its version changes.
    struct BoundsVertices {
        std::weak_ptr<const Mesh> mesh;
        std::uint32_t version = 0;
        std::vector<Vector3> positions;
        std::vector<BoneWeight> weights;
    };
    const BoundsVertices& DistinctVertices() const;

    std::shared_ptr<Mesh> _sharedMesh;
    std::vector<Handle<Transform>> _bones;
    Handle<Transform> _rootBone;
    mutable BoundsVertices _boundsVertices;
};

} // namespace engine
