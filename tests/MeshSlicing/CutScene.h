#pragma once
// Scenes of cut targets for the cutter tests: engine meshes, static and skinned targets, and a way to
// step frames until cuts have been answered.
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/RuntimeAnimatorController.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "MeshFixtures.h"
#include "MeshSlicing/Cutter.h"
#include "MeshSlicing/CutterTarget.h"

namespace cut_scene {

using engine::Handle;
using engine::SceneObject;
using engine::Vector3;
using MeshCutter::CutterPlane;

/// What one cut answered; `calls` counts the answers.
struct Answer {
    int calls = 0;
    bool success = false;
    std::vector<Handle<SceneObject>> pieces;
    std::optional<CutterPlane> plane;
    std::any userdata;
};

/// A callback that records into `answer`.
inline MeshCutter::CutterCallback Record(std::shared_ptr<Answer> answer) {
    return [answer](bool success, const std::vector<Handle<SceneObject>>& pieces, const std::optional<CutterPlane>& plane,
                    const std::any& userdata) {
        ++answer->calls;
        answer->success = success;
        answer->pieces = pieces;
        answer->plane = plane;
        answer->userdata = userdata;
    };
}

/// An engine mesh from snapshot arrays.
inline std::shared_ptr<engine::Mesh> ToEngineMesh(const MeshCutter::CutterMesh& m, bool withUvs = true) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Cube";
    mesh->SetVertices(m.Vertices);
    mesh->SetNormals(m.Normals);
    if (withUvs) mesh->SetUVs(m.UVs);
    mesh->SetSubMeshCount(m.SubMeshCount());
    for (int k = 0; k < m.SubMeshCount(); ++k) mesh->SetIndices(m.GetIndices(k), k);
    return mesh;
}

inline std::shared_ptr<engine::Material> NamedMaterial(const std::string& name) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    return material;
}

/// `object` made a static mesh object showing `mesh` with `materials`.
inline void MakeStaticMesh(SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                           std::vector<std::shared_ptr<engine::Material>> materials) {
    object.AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    object.AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

/// A target named `name` whose own object carries the unit cube.
inline MeshCutter::CutterTarget* StaticCube(const std::string& name,
                                            std::shared_ptr<engine::Material> cutMaterial = nullptr) {
    SceneObject* object = SceneObject::Create(name);
    MakeStaticMesh(*object, ToEngineMesh(mesh_fixtures::Cube()), {NamedMaterial("Skin")});
    auto* target = object->AddComponent<MeshCutter::CutterTarget>();
    target->SetMesh(&object->transform());
    target->SetCutMaterial(std::move(cutMaterial));
    return target;
}

/// A skinned target: owner "Enemy" with an animator, a skeleton "Hips" > "Spine" > "Head", and a mesh
/// object "Body" whose skinned unit cube follows Spine (lower half) and Head (upper half).
struct SkinnedRig {
    MeshCutter::CutterTarget* target;
    SceneObject* owner;
    SceneObject* body;
    engine::SkinnedMeshRenderer* renderer;
    engine::Animator* animator;
    engine::Transform* hips;
};

inline SkinnedRig SkinnedCube(bool withNormals = true) {
    SkinnedRig rig{};
    rig.owner = SceneObject::Create("Enemy");
    rig.body = SceneObject::Create("Body", &rig.owner->transform());
    SceneObject* hips = SceneObject::Create("Hips", &rig.owner->transform());
    SceneObject* spine = SceneObject::Create("Spine", &hips->transform());
    SceneObject* head = SceneObject::Create("Head", &spine->transform());
    head->transform().SetLocalPosition(Vector3(0, 0.25f, 0));
    rig.hips = &hips->transform();

    MeshCutter::CutterMesh cube = mesh_fixtures::Cube();
    auto mesh = ToEngineMesh(cube);
    if (!withNormals) mesh->SetNormals({});
    std::vector<engine::BoneWeight> weights;
    for (const Vector3& v : cube.Vertices)
        weights.push_back(v.y > 0 ? engine::BoneWeight{1, 0, 0, 0, 1, 0, 0, 0} : engine::BoneWeight{0, 0, 0, 0, 1, 0, 0, 0});
    mesh->SetBoneWeights(weights);
    const engine::Matrix4x4 meshToWorld = rig.body->transform().localToWorldMatrix();
    mesh->SetBindposes({spine->transform().worldToLocalMatrix() * meshToWorld,
                        head->transform().worldToLocalMatrix() * meshToWorld});

    rig.renderer = rig.body->AddComponent<engine::SkinnedMeshRenderer>();
    rig.renderer->SetSharedMesh(mesh);
    rig.renderer->SetBones({Handle<engine::Transform>(&spine->transform()), Handle<engine::Transform>(&head->transform())});
    rig.renderer->SetRootBone(&hips->transform());
    rig.renderer->SetSharedMaterials({NamedMaterial("Skin")});

    auto controller = std::make_shared<engine::RuntimeAnimatorController>();
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Run", 2.0f, true);
    rig.animator = rig.owner->AddComponent<engine::Animator>();
    rig.animator->SetRuntimeAnimatorController(controller);
    rig.animator->SetAvatar(std::make_shared<engine::Avatar>());

    rig.target = rig.owner->AddComponent<MeshCutter::CutterTarget>();
    rig.target->SetMesh(&rig.body->transform());
    return rig;
}

inline Handle<MeshCutter::ICutterTarget> TargetHandle(MeshCutter::CutterTarget* target) {
    return Handle<MeshCutter::ICutterTarget>(target, target);
}

/// Steps 60 Hz frames (letting the workers run between them) until `done` holds; false when it never did.
inline bool StepUntil(engine::Runtime& runtime, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        runtime.Step(1.0f / 60.0f);
        if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

} // namespace cut_scene
