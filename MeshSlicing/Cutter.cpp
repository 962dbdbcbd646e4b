/*
 * Carries a cut from the request to its single answer. CutAsyncTask gathers the target, the local
 * plane, the settings and a mesh snapshot in a CutterInfo, hands the snapshot and plane to
 * MeshCut::Cut on a pool thread, and then returns to the game thread. There CreateCuttedObjects
 * turns the halves into scene objects and gives the success answer itself; when it returns false,
 * or an earlier step failed, AnswerFailure answers instead. The target and the cutter are held by
 * handles across the thread switches, because either can be destroyed in between.
 */
#include "MeshSlicing/Cutter.h"

#include <exception>
#include <string>
#include <utility>

#include "Engine/Animation/Animator.h"
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Async/ThreadPool.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Vector4.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "MeshSlicing/MeshCut.h"

namespace MeshCutter {

using engine::Debug;
using engine::Handle;
using engine::Matrix4x4;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr const char* kCutError = "Error occuered in cutting. ";

// Runs code of the game or of the caller, so that an error in it cannot stop or repeat the answer.
template <class F>
void RunHandler(const char* what, F&& handler) {
    try {
        handler();
    } catch (...) {
        Debug::LogError(std::string("Error in the ") + what + " of a cut: " + engine::DescribeCurrentException());
    }
}

// The world plane in the mesh's local frame; for a skinned mesh the frame carries the lossy scale, as
// the baked snapshot does. Without a mesh transform there is no frame and no plane.
std::optional<CutterPlane> LocalPlane(const ICutterTarget& target, Vector3 position, Vector3 normal) {
    Transform* meshTransform = target.MeshTransform();
    if (!meshTransform) return std::nullopt;
    Matrix4x4 m = meshTransform->worldToLocalMatrix();
    // The scale goes on the left, so it is applied after the world-to-local step and puts back
    // what that step divided out: under a scale of 2, a world offset of 2 becomes 1 and then 2
    // again.
    if (target.NeedsConvertLocal()) m = Matrix4x4::Scale(meshTransform->lossyScale()) * m;
    const Vector4 p = m * Vector4(position, 1.0f);
    Matrix4x4 r = m;
    // A normal is a direction, so the translation is dropped before the matrix is inverted.
    r.SetColumn(3, Vector4(0, 0, 0, 1));
    // Normals need the inverse transpose to stay perpendicular to the plane under uneven scale.
    // With m halving x, the world normal (1, 1, 0) becomes (2, 1, 0) before normalizing; m itself
    // would give (0.5, 1, 0), which is tilted the wrong way.
    const Vector4 n = r.inverse().transpose() * Vector4(normal, 0.0f);
    return CutterPlane(Vector3(p.x, p.y, p.z), Vector3::Normalize(Vector3(n.x, n.y, n.z)));
}

// Why `target` cannot be cut, or null when it can.
const char* Unsupported(const ICutterTarget& target, bool needAnimation) {
    // The text returned is the end of the sentence "Cannot cut <name>: ..." that CutAsyncTask
    // logs.
    SceneObject* meshObject = target.MeshObject();
    if (!meshObject || !target.MeshTransform()) return "it has no mesh object";
    const bool staticMesh =
        meshObject->GetComponent<engine::MeshFilter>() && meshObject->GetComponent<engine::MeshRenderer>();
    auto* skinned = meshObject->GetComponent<engine::SkinnedMeshRenderer>();
    if (!staticMesh && !skinned)
        return "its mesh object carries neither a mesh filter with a mesh renderer nor a skinned mesh renderer";
    // With animation asked for, a target that has only a static mesh is refused, not cut into
    // static pieces.
    if (needAnimation) {
        if (!skinned || !skinned->rootBone())
            return "animated pieces need a skinned mesh renderer with a root bone on the mesh object";
        if (!target.ownerObject().GetComponent<engine::Animator>())
            return "animated pieces need an animator on the target's owner object";
    }
    return nullptr;
}

// Erases every occurrence, searching from the start each time: "Arm(Clone)(Clone)" becomes "Arm".
std::string WithoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    for (std::size_t at; (at = name.find(clone)) != std::string::npos;) name.erase(at, clone.size());
    return name;
}

} // namespace

void Cutter::Cut(Handle<ICutterTarget> target, Vector3 position, Vector3 normal, CutterCallback callback,
                 std::any userdata) {
    // Not tied to this component: the cut runs to its answer even if the cutter goes first.
    CutAsyncTask(std::move(target), position, normal, std::move(callback), std::move(userdata)).Forget();
}

engine::Task<> Cutter::CutAsyncTask(Handle<ICutterTarget> target, Vector3 position, Vector3 normal,
                                    CutterCallback callback, std::any userdata) {
    // Everything below reaches this component only through info.Cutter, which reads null once it is gone.
    CutterInfo info;
    info.CutterTarget = target;
    info.CutterCallback = std::move(callback);
    info.UserData = std::move(userdata);
    info.Cutter = Handle<Cutter>(this);
    // The settings are copied before the first co_await, so changing them later, or losing the
    // cutter, does not affect a cut in flight.
    info.AutoDestroyTarget = _autoDestroyTarget;
    info.NeedAnimation = _needAnimation;
    info.CutDefaultMaterial = _cutDefaultMaterial;

    bool canCut = false;
    if (ICutterTarget* t = target.get()) {
        try {
            info.OwnerObject = Handle<SceneObject>(&t->ownerObject());
            // The plane is made before the support check, so that a refused target's failure
            // answer can still carry it.
            info.CutterPlane = LocalPlane(*t, position, normal);
            if (const char* problem = Unsupported(*t, info.NeedAnimation)) {
                Debug::LogWarning("Cannot cut " + t->Name() + ": " + problem + ".");
            } else {
                info.CutterObject = std::make_unique<CutterObject>(*t, false);
                // A snapshot without a mesh is a failure too, but one that is answered without
                // visiting the worker.
                canCut = info.CutterObject->Mesh() != nullptr && info.CutterPlane.has_value();
            }
        } catch (...) {
            Debug::LogError(kCutError + engine::DescribeCurrentException());
        }
    } else {
        Debug::LogWarning("A cut was asked for without a live target.");
    }

    bool succeeded = false;
    if (canCut) {
        auto back = engine::SwitchToMainThread();
        co_await engine::SwitchToThreadPool();
        // Worker: only the snapshot, the plane and what the geometry makes.
        try {
            info.CutterMeshes = MeshCut::Cut(*info.CutterObject, *info.CutterPlane);
            succeeded = info.CutterMeshes.has_value();
        } catch (...) {
            // The error is only logged here, and control falls out of the handler to the await
            // below. A co_await is not allowed inside a catch block, and leaving by the exception
            // would skip the answer.
            Debug::LogError(kCutError + engine::DescribeCurrentException());
        }
        co_await back;
    } else {
        co_await engine::NextFrame(); // never answer inside Cut
    }

    if (succeeded && !info.CutterTarget) {
        Debug::LogWarning("The target of a cut was destroyed before its pieces could be built.");
        succeeded = false;
    }
    // Exactly one side answers: CreateCuttedObjects returns true only after it has handed the
    // pieces out, and false only before anything was handed out.
    if (!succeeded || !CreateCuttedObjects(info)) AnswerFailure(info);
}

void Cutter::AnswerFailure(CutterInfo& info) {
    if (info.CutterCallback)
        RunHandler("callback", [&] { info.CutterCallback(false, {}, info.CutterPlane, info.UserData); });
    if (!info.OwnerObject.WasSet()) return; // no live target when the cut began: nobody to report
    // The cutter is looked up after the callback has run, since the callback may have destroyed
    // it.
    if (Cutter* cutter = info.Cutter.get()) RunHandler("OnFailed subscribers", [&] { cutter->OnFailed.OnNext(info.OwnerObject); });
}

// Works in two stages. Everything that can fail is built inside the try block, with each new
// object noted in `made`; only when both pieces stand are they handed out, through RunHandler, so
// that an error in a receiver can no longer turn the success into a failure.
bool Cutter::CreateCuttedObjects(CutterInfo& info) {
    ICutterTarget& target = *info.CutterTarget;
    const CutterObject& snapshot = *info.CutterObject;
    std::vector<Handle<SceneObject>> made; // destroyed again when building fails
    Pieces pieces;
    try {
        auto materials = GetMaterials(target.MeshObject());
        if (!materials) throw engine::InvalidOperationException("The target's mesh object has no renderer any more.");
        std::shared_ptr<engine::Material> cutMaterial = target.CutMaterial();
        // The cut-face material goes last: with two materials of its own, the target's cut face
        // gets index 2. The list is this function's own vector, so the target's renderer keeps its
        // materials as they were.
        materials->push_back(cutMaterial ? std::move(cutMaterial) : info.CutDefaultMaterial);

        Transform& targetTransform = target.transform();
        Transform* meshTransform = target.MeshTransform();
        if (!meshTransform) throw engine::InvalidOperationException("The target has no mesh transform any more.");
        for (int i = 0; i < 2; ++i) {
            // The halves are not needed once they are pieces: their arrays move into the meshes.
            CutterMesh& half = (*info.CutterMeshes)[static_cast<std::size_t>(i)];
            SceneObject* root = SceneObject::Create("[Cutterd]" + target.Name() + std::to_string(i));
            // Noted right after creation, so that an exception in any later step still finds it
            // for clean-up.
            made.push_back(root);
            root->transform().SetPositionAndRotation(targetTransform.position(), targetTransform.rotation());
            root->transform().SetLocalScale(targetTransform.localScale());

            auto mesh = std::make_shared<engine::Mesh>();
            mesh->name = "Split Mesh";
            mesh->SetVertices(std::move(half.Vertices));
            mesh->SetNormals(std::move(half.Normals));
            mesh->SetUVs(std::move(half.UVs));
            std::vector<std::vector<int>> subMeshes = half.TakeIndices();
            mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
            for (std::size_t k = 0; k < subMeshes.size(); ++k) mesh->SetTriangles(std::move(subMeshes[k]), static_cast<int>(k));

            SceneObject* piece = nullptr;
            if (info.NeedAnimation) {
                // Unsupported checked these components before the worker ran, but they may have
                // been removed since, so they are fetched and tested again.
                auto* skinned = target.MeshObject()->GetComponent<engine::SkinnedMeshRenderer>();
                Transform* rootBone = skinned ? skinned->rootBone() : nullptr;
                auto* ownerAnimator = target.ownerObject().GetComponent<engine::Animator>();
                if (!rootBone || !ownerAnimator)
                    throw engine::InvalidOperationException("Animated pieces need a skinned renderer with a root bone and an animator.");
                // The copy starts beside the original, so that it has the original's world pose.
                SceneObject* skeleton = SceneObject::Instantiate(rootBone->sceneObject(), rootBone->parent());
                made.emplace_back(skeleton);
                // The name has to be restored before the bone search below, because SearchBone
                // compares names exactly and starts with this very transform.
                skeleton->SetName(WithoutClone(skeleton->name()));
                std::vector<Handle<Transform>> bones;
                // The copied bones keep the order of the original list, and a missing bone leaves
                // a null entry instead of being skipped: bone weights and bind poses refer to
                // bones by index, so a shorter list would shift all later ones.
                for (const Handle<Transform>& bone : skinned->bones())
                    bones.emplace_back(bone ? SearchBone(bone->name(), skeleton->transform()) : nullptr);
                // The state and its normalized time are read from layer 0 and given to the new
                // animator below, so that the piece goes on from the original's point in the
                // animation.
                const engine::AnimatorStateInfo state = ownerAnimator->GetCurrentAnimatorStateInfo(0);
                skeleton->transform().SetParent(&root->transform(), true);
                auto* animator = root->AddComponent<engine::Animator>();
                animator->SetRuntimeAnimatorController(ownerAnimator->runtimeAnimatorController());
                animator->SetAvatar(ownerAnimator->avatar());
                animator->Play(state.fullPathHash, 0, state.normalizedTime);
                // Both halves need the same bind poses, so these are read from the snapshot, while
                // the weights belong to one half and are moved out of it.
                mesh->SetBindposes(snapshot.Bindposes());
                mesh->SetBoneWeights(std::move(half.BoneWeights));

                piece = SceneObject::Create("Split Object");
                auto* renderer = piece->AddComponent<engine::SkinnedMeshRenderer>();
                renderer->SetSharedMesh(mesh);
                renderer->SetSharedMaterials(*materials);
                renderer->SetBones(std::move(bones));
                renderer->SetRootBone(&skeleton->transform());
            } else {
                // Skinned targets come here as well when animation is off; their piece is then a
                // plain mesh.
                piece = SceneObject::Create("Split Object " + std::to_string(i));
                piece->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
                piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(*materials);
            }
            made.emplace_back(piece);
            // Receivers get the piece, not the root above it. The loop order puts the half on the
            // normal's side first.
            pieces.emplace_back(piece);
            piece->transform().SetPositionAndRotation(meshTransform->position(), meshTransform->rotation());
            piece->transform().SetParent(&root->transform(), true);
            // Set after SetParent, which rewrites the local scale to keep the world pose. The root
            // already carries the target's scale: a mesh child scaled 3 under a target scaled 2
            // gets 3 here, making 6 in all, while a mesh on the target itself gets 1 and stays at
            // 2.
            if (snapshot.NeedsScaleAdjust())
                piece->transform().SetLocalScale(&targetTransform != meshTransform ? meshTransform->localScale()
                                                                                   : Vector3::one());
        }
    } catch (...) {
        Debug::LogError(kCutError + engine::DescribeCurrentException());
        // A failure in the second half also removes the finished first one, so no single piece is
        // left in the scene.
        for (const auto& object : made) engine::Object::Destroy(object.get());
        return false;
    }

    RunHandler("target's Cutted", [&] { target.Cutted(pieces); });
    // Cutted may have destroyed the target, so the handle is asked again and the reference
    // `target` is no longer used.
    if (info.AutoDestroyTarget && info.CutterTarget) {
        // Zero scale hides the original at once, while the object itself lives on for the delay.
        // This must come after the loop above, which copies the target's scale to the roots.
        info.CutterTarget->transform().SetLocalScale(Vector3::zero());
        engine::Object::Destroy(&info.CutterTarget->ownerObject(), 1.0f);
    }
    // The event takes a copy of the pieces, because the callback below still needs the list.
    if (Cutter* cutter = info.Cutter.get())
        RunHandler("OnCutted subscribers", [&] { cutter->OnCutted.OnNext(CuttedEvent{pieces, *info.CutterPlane}); });
    if (info.CutterCallback)
        RunHandler("callback", [&] { info.CutterCallback(true, pieces, info.CutterPlane, info.UserData); });
    return true;
}

// None means that there is no renderer, which fails the cut. An empty list is a valid result: the
// cut-face material then becomes the only entry.
std::optional<std::vector<std::shared_ptr<engine::Material>>> Cutter::GetMaterials(SceneObject* target) {
    if (!target) return std::nullopt;
    if (auto* renderer = target->GetComponent<engine::MeshRenderer>()) return renderer->sharedMaterials();
    if (auto* skinned = target->GetComponent<engine::SkinnedMeshRenderer>()) return skinned->materials();
    return std::nullopt;
}

Transform* Cutter::SearchBone(const std::string& targetName, Transform& rootBone) {
    if (rootBone.name() == targetName) return &rootBone;
    for (std::size_t i = 0; i < rootBone.childCount(); ++i) {
        Transform& child = rootBone.GetChild(i);
        // Only a child with children of its own is worth a recursive call, which tests the child's
        // name first; a leaf is compared here directly. With a root holding A (child B) and then
        // C, the order is root, A, B, C.
        if (child.childCount() > 0) {
            if (Transform* found = SearchBone(targetName, child)) return found;
        } else if (child.name() == targetName) {
            return &child;
        }
    }
    return nullptr;
}

// A new setting must be listed here as well to reach the visitor, and copied in CutAsyncTask to
// take part in a cut.
void Cutter::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_autoDestroyTarget", _autoDestroyTarget);
    engine::Field(visitor, "_needAnimation", _needAnimation);
    engine::Field(visitor, "_cutDefaultMaterial", _cutDefaultMaterial);
}

} // namespace MeshCutter
