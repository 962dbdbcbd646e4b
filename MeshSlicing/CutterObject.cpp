/*
 * Takes the mesh data a cut needs out of the scene. The constructor lets GetMeshInfo choose the
 * source, then copies the resulting mesh into plain arrays; with no mesh those arrays stay empty.
 * The target handle is initialised before the constructor's body because GetMeshInfo reads the
 * owner's scale through it.
 */
#include "MeshSlicing/CutterObject.h"

#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/SkinnedMeshRenderer.h"

namespace MeshCutter {

CutterObject::CutterObject(ICutterTarget& target, bool /*needAnimation*/)
    : _target(&target, dynamic_cast<const engine::Object*>(&target)) {
    _name = target.Name();
    GetMeshInfo(target.MeshObject(), _mesh, _bindposes);
    if (_mesh) CutterMesh = MeshCutter::CutterMesh(_mesh);
}

void CutterObject::GetMeshInfo(engine::SceneObject* target, std::shared_ptr<engine::Mesh>& mesh,
                               std::vector<engine::Matrix4x4>& bindposes) {
    mesh = nullptr;
    bindposes.clear();
    if (!target) return;

    // A mesh filter wins when the object carries both components.
    if (auto* filter = target->GetComponent<engine::MeshFilter>()) {
        _needsScaleAdjust = true;
        mesh = filter->mesh();
        return;
    }

    auto* skinned = target->GetComponent<engine::SkinnedMeshRenderer>();
    if (!skinned) return;
    _needsScaleAdjust = false;
    auto baked = std::make_shared<engine::Mesh>();
    skinned->BakeMesh(*baked);
    if (baked->normals().empty()) baked->RecalculateNormals();
    // The weights come from the shared mesh, whose vertices the baked ones must match in order.
    if (const auto& shared = skinned->sharedMesh()) baked->SetBoneWeights(shared->boneWeights());

    // Bone space from the mesh object's frame, with the target's own local scale taken out.
    ICutterTarget* owner = _target.get();
    const engine::Matrix4x4 unscale =
        owner ? engine::Matrix4x4::Scale(owner->transform().localScale()).inverse() : engine::Matrix4x4::identity();
    const engine::Matrix4x4 meshToWorld = target->transform().localToWorldMatrix();
    const auto& bones = skinned->bones();
    std::vector<engine::Matrix4x4> poses;
    poses.reserve(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        engine::Transform* bone = bones[i].get();
        if (!bone)
            throw engine::InvalidOperationException("Bone " + std::to_string(i) + " of the skinned mesh renderer on '" +
                                                    target->name() + "' is missing.");
        // Applied right to left: undo the owner's scale, go to world space, then into the bone's
        // space.
        poses.push_back(bone->worldToLocalMatrix() * meshToWorld * unscale);
    }
    // Handed over only after every bone was found; a missing one throws with both outputs still
    // empty.
    mesh = std::move(baked);
    bindposes = std::move(poses);
}

} // namespace MeshCutter
