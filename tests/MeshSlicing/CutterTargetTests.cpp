/*
 * Checks the two inputs of a cut: the target component, which names the mesh object and its cut
 * material, and the snapshot taken from it for the geometry work. The target is read through its
 * interface, as the cutter sees it. A snapshot is built from a target in one step and then holds
 * its own vertex data, in the local frame for static meshes and posed at world scale for skinned
 * ones. The order matters in the static case, because taking the snapshot gives the object its own
 * mesh copy.
 */
#include "MeshSlicing/CutterTarget.h"

#include <gtest/gtest.h>

#include "CutScene.h"
#include "MeshSlicing/CutterObject.h"
#include "Support/RuntimeFixture.h"

namespace MeshCutter {
namespace {

using engine::Handle;
using engine::SceneObject;
using engine::Vector3;

class CutterTargetTest : public testing_support::RuntimeTest {};

TEST_F(CutterTargetTest, DescribesItsMeshObject) {
    SceneObject* owner = SceneObject::Create("Prop");
    SceneObject* meshObject = SceneObject::Create("Prop Mesh", &owner->transform());
    auto cutMaterial = cut_scene::NamedMaterial("Cut");
    auto* target = owner->AddComponent<CutterTarget>();
    // Before a mesh transform is set, the target must answer with null and an empty name instead
    // of following a null pointer.
    EXPECT_EQ(target->MeshObject(), nullptr);
    EXPECT_EQ(target->Name(), "");
    target->SetMesh(&meshObject->transform());
    target->SetMesh(nullptr);
    EXPECT_EQ(target->Mesh(), &meshObject->transform()) << "null keeps the previous mesh transform";
    target->SetCutMaterial(cutMaterial);

    const ICutterTarget& contract = *target;
    EXPECT_EQ(&contract.transform(), &owner->transform());
    EXPECT_EQ(&contract.ownerObject(), owner);
    EXPECT_EQ(contract.CutMaterial(), cutMaterial);
    EXPECT_EQ(contract.MeshObject(), meshObject);
    EXPECT_EQ(contract.MeshTransform(), &meshObject->transform());
    // The name is that of the mesh object, not of the owner "Prop". The roots of the pieces are
    // named after it.
    EXPECT_EQ(contract.Name(), "Prop Mesh");
    EXPECT_FALSE(contract.NeedsConvertLocal());
    // The answer changes as soon as the renderer is added, without another SetMesh call, so it has
    // to be worked out on each request and not stored.
    meshObject->AddComponent<engine::SkinnedMeshRenderer>();
    EXPECT_TRUE(contract.NeedsConvertLocal());
}

TEST_F(CutterTargetTest, CuttedCallsEveryHandlerInOrder) {
    CutterTarget* target = cut_scene::StaticCube("Crate");
    std::vector<int> calls;
    // Without subscribers (one gone already) nothing is called and nothing changes.
    target->OnCutted.Subscribe([&](const CutterTarget::CuttedEvent&) { calls.push_back(0); }).Dispose();
    // Raising the event leaves the target's scale and mesh as they were.
    target->Cutted({Handle<SceneObject>(&target->sceneObject())});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(target->transform().localScale() == engine::Vector3::one());
    EXPECT_NE(target->Mesh(), nullptr);

    target->OnCutted.Subscribe([&](const CutterTarget::CuttedEvent& cut) {
        EXPECT_EQ(cut.target, target);
        calls.push_back(static_cast<int>(cut.pieces.size()));
    });
    target->OnCutted.Subscribe([&](const CutterTarget::CuttedEvent&) { calls.push_back(-1); });
    // The empty handle is passed on as well, so the first handler sees a size of 2. The second
    // adds -1 after it, which fixes the order of the calls.
    target->Cutted({Handle<SceneObject>(&target->sceneObject()), Handle<SceneObject>()});
    EXPECT_EQ(calls, (std::vector<int>{2, -1}));
}

TEST_F(CutterTargetTest, ClonesKeepTheirOwnMeshAndTheSharedMaterial) {
    CutterTarget* target = cut_scene::StaticCube("Crate", cut_scene::NamedMaterial("Cut"));
    SceneObject* clone = SceneObject::Instantiate(target->sceneObject());
    auto* copy = clone->GetComponent<CutterTarget>();
    ASSERT_NE(copy, nullptr);
    // The mesh transform lay inside the cloned object, so the reference has to follow to the
    // clone. Left on the original, cutting the clone would slice the wrong object.
    EXPECT_EQ(copy->Mesh(), &clone->transform());
    EXPECT_EQ(copy->CutMaterial(), target->CutMaterial());
}

class CutterObjectTest : public testing_support::RuntimeTest {};

TEST_F(CutterObjectTest, StaticSnapshotCopiesTheObjectsOwnMesh) {
    CutterTarget* target = cut_scene::StaticCube("Crate");
    // Fetched before the snapshot, because building the snapshot makes the filter switch to its
    // own copy. Read later, it would no longer be the shared asset.
    const auto shared = target->sceneObject().GetComponent<engine::MeshFilter>()->sharedMesh();
    const CutterObject snapshot(*target, false);
    EXPECT_TRUE(snapshot.NeedsScaleAdjust());
    EXPECT_TRUE(snapshot.Bindposes().empty());
    EXPECT_EQ(snapshot.Name(), "Crate");
    ASSERT_NE(snapshot.Mesh(), nullptr);
    EXPECT_NE(snapshot.Mesh(), shared) << "the object's own copy, not the shared asset";
    EXPECT_EQ(snapshot.Mesh(), target->sceneObject().GetComponent<engine::MeshFilter>()->mesh());
    EXPECT_EQ(snapshot.CutterMesh.Mesh, snapshot.Mesh());
    EXPECT_EQ(snapshot.SubMeshCount(), 1);
    EXPECT_EQ(snapshot.CutterMesh.Vertices, shared->vertices());
    EXPECT_EQ(snapshot.CutterMesh.GetIndices(0), shared->GetIndices(0));
    EXPECT_FALSE(snapshot.CutterMesh.HasBoneWeight());
    // Indices are kept per sub-mesh, and the flat triangle list stays empty for the cut to fill.
    EXPECT_TRUE(snapshot.CutterMesh.Triangles.empty());
}

TEST_F(CutterObjectTest, SkinnedSnapshotBakesThePoseAndKeepsTheSkin) {
    cut_scene::SkinnedRig rig = cut_scene::SkinnedCube(/*withNormals=*/false);
    rig.owner->transform().SetLocalScale(Vector3(2, 2, 2));
    rig.hips->SetLocalPosition(Vector3(1, 0, 0));
    const CutterObject snapshot(*rig.target, false);
    // The baked vertices already contain the scale, so the pieces must not be scaled a second
    // time.
    EXPECT_FALSE(snapshot.NeedsScaleAdjust());
    ASSERT_NE(snapshot.Mesh(), nullptr);
    const auto& shared = *rig.renderer->sharedMesh();
    EXPECT_EQ(snapshot.CutterMesh.BoneWeights, shared.boneWeights());
    EXPECT_TRUE(snapshot.CutterMesh.HasBoneWeight());
    EXPECT_EQ(snapshot.CutterMesh.Normals.size(), shared.vertices().size()) << "recalculated when the bake has none";
    // The vertex lies at x = -0.5 in the mesh. Moving the hips by 1 gives 0.5, and the scale of 2
    // gives 1.
    EXPECT_NEAR(snapshot.CutterMesh.Vertices[0].x, 2 * (1 - 0.5f) - 0.0f, 1e-5f) << "posed and at world scale";

    ASSERT_EQ(snapshot.Bindposes().size(), 2u);
    // Baked vertices carry the scale of 2, so it is taken out before the body's matrix applies it
    // again. A baked x of 1 becomes 0.5 in the body's frame, 1 in the world, and is then taken
    // into the bone's frame.
    const engine::Matrix4x4 unscale = engine::Matrix4x4::Scale(Vector3(2, 2, 2)).inverse();
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::Matrix4x4 expected = rig.renderer->bones()[i]->worldToLocalMatrix() *
                                           rig.body->transform().localToWorldMatrix() * unscale;
        EXPECT_TRUE(snapshot.Bindposes()[i] == expected) << "bone " << i;
    }
}

// The mesh transform is set but its object has neither filter nor renderer. The snapshot must
// still be constructible and report a null mesh, which its user has to check for.
TEST_F(CutterObjectTest, ObjectsWithoutAMeshGiveNoMesh) {
    SceneObject* bare = SceneObject::Create("Bare");
    auto* target = bare->AddComponent<CutterTarget>();
    target->SetMesh(&bare->transform());
    const CutterObject snapshot(*target, false);
    EXPECT_EQ(snapshot.Mesh(), nullptr);
    EXPECT_FALSE(snapshot.NeedsScaleAdjust());
    EXPECT_EQ(snapshot.SubMeshCount(), 0);
}

} // namespace
} // namespace MeshCutter
