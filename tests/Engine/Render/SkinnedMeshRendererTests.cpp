/*
 * Checks baked meshes, bounds and visibility of a skinned renderer against positions worked out by
 * hand. The fixture poses a body and gives it a three-vertex mesh without weights; a test that
 * skins adds bones, then hands bind poses and weights to the mesh and the bone list to the
 * renderer before it bakes. Bone indices in the weights count into both lists, so these have to be
 * built in one order. Expected points are computed in world space first and then taken into the
 * body's frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

// Fills the first two influence slots only; the other two keep what BoneWeight starts with.
BoneWeight Weights(int bone0, float weight0, int bone1 = 0, float weight1 = 0.0f) {
    BoneWeight w;
    w.boneIndex0 = bone0;
    w.weight0 = weight0;
    w.boneIndex1 = bone1;
    w.weight1 = weight1;
    return w;
}

/// A skinned body: renderer on "Body" at a rotated, scaled pose, bones under "Rig".
class SkinnedBake : public testing_support::RuntimeTest {
protected:
    // The turn, the offset and the scale of 2 are there so that a bake which mixes up world and
    // body space gives wrong numbers. The mesh gets no weights or bind poses here, which leaves it
    // unskinned until a test sets them.
    SkinnedBake() {
        body = SceneObject::Create("Body");
        body->transform().SetPosition({5, 0, 0});
        body->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        body->transform().SetLocalScale({2, 2, 2});
        renderer = body->AddComponent<SkinnedMeshRenderer>();
        rig = SceneObject::Create("Rig");
        mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        mesh->SetNormals({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}});
        mesh->SetSubMeshCount(2);
        mesh->SetIndices({0, 1, 2}, 0);
        mesh->SetIndices({2, 1, 0}, 1);
        renderer->SetSharedMesh(mesh);
    }

    /// A bone posed at `position` / `rotation` whose bind pose places it at `bindPosition`.
    Transform* AddBone(const char* name, Vector3 bindPosition, Vector3 position, Quaternion rotation,
                       std::vector<Matrix4x4>& bindposes) {
        // The call order decides the bone's index: the bind pose is appended here, and the caller
        // must list the returned transforms in the same order in SetBones.
        auto* bone = SceneObject::Create(name, &rig->transform());
        bone->transform().SetPosition(position);
        bone->transform().SetRotation(rotation);
        // The inverse takes a mesh point into the bone's own space: with a bind position of (0, 1,
        // 0), the vertex (0, 1, 0) lands on the bone's origin.
        bindposes.push_back(Matrix4x4::Translate(bindPosition).inverse());
        return &bone->transform();
    }

    /// Expected baked point: the world point taken into the body's rotated frame at world scale.
    Vector3 InBodyFrame(Vector3 world) const {
        // Position and rotation are undone but the scale of 2 is not, so a baked point keeps its
        // world size.
        return Quaternion::Inverse(body->transform().rotation()) * (world - body->transform().position());
    }

    SceneObject* body = nullptr;
    SceneObject* rig = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
};

TEST_F(SkinnedBake, OneBoneCarriesEveryVertex) {
    std::vector<Matrix4x4> bindposes;
    const Quaternion turn = Quaternion::Euler(0, 0, 90);
    Transform* bone = AddBone("Hip", {0, 1, 0}, {3, 4, 5}, turn, bindposes);
    mesh->SetBindposes(bindposes);
    mesh->SetBoneWeights(std::vector<BoneWeight>(3, Weights(0, 1.0f)));
    renderer->SetBones({Handle<Transform>(bone)});

    Mesh baked;
    baked.name = "Baked";
    renderer->BakeMesh(baked);
    ASSERT_EQ(baked.vertices().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Vector3 v = mesh->vertices()[i];
        // Vertex 0: (1, 0, 0) - (0, 1, 0) = (1, -1, 0), a quarter turn about z makes it (1, 1, 0),
        // and the bone's position brings it to (4, 5, 5).
        const Vector3 world = Vector3(3, 4, 5) + turn * (v - Vector3(0, 1, 0));
        EXPECT_EQ(baked.vertices()[i], InBodyFrame(world)) << i;
        // A normal is a direction: the two rotations apply to it, the bone's position and bind
        // offset do not.
        EXPECT_EQ(baked.normals()[i], Quaternion::Inverse(body->transform().rotation()) * (turn * mesh->normals()[i])) << i;
    }
    // The name set before the bake survives it, while UVs, submeshes and indices come from the
    // shared mesh.
    EXPECT_EQ(baked.name, "Baked");
    EXPECT_EQ(baked.uv().size(), 3u);
    EXPECT_EQ(baked.uv()[1].x, 1.0f);
    EXPECT_EQ(baked.subMeshCount(), 2);
    EXPECT_EQ(baked.GetIndices(1), (std::vector<int>{2, 1, 0}));
    // The result is already posed, so it carries no skinning data that could deform it a second
    // time.
    EXPECT_TRUE(baked.boneWeights().empty());
    EXPECT_TRUE(baked.bindposes().empty());
}

TEST_F(SkinnedBake, TwoBonesBlendByWeight) {
    std::vector<Matrix4x4> bindposes;
    Transform* a = AddBone("A", {0, 0, 0}, {0, 2, 0}, Quaternion::identity(), bindposes);
    Transform* b = AddBone("B", {0, 0, 0}, {4, 0, 0}, Quaternion::Euler(90, 0, 0), bindposes);
    mesh->SetBindposes(bindposes);
    BoneWeight blend = Weights(0, 0.25f, 1, 0.75f);
    blend.boneIndex2 = 9; // unused slot naming a bone that does not exist: ignored
    // Vertices 1 and 2 hang on one bone each, in swapped order, so that confused bone indices
    // would show.
    mesh->SetBoneWeights({blend, Weights(1, 1.0f), Weights(0, 1.0f)});
    renderer->SetBones({Handle<Transform>(a), Handle<Transform>(b)});

    Mesh baked;
    renderer->BakeMesh(baked);
    const Quaternion turnB = Quaternion::Euler(90, 0, 0);
    const Vector3 v0 = mesh->vertices()[0];
    // The blend mixes the two posed points: (1, 2, 0) * 0.25 + (5, 0, 0) * 0.75 = (4, 0.5, 0).
    const Vector3 world0 = (v0 + Vector3(0, 2, 0)) * 0.25f + (Vector3(4, 0, 0) + turnB * v0) * 0.75f;
    EXPECT_EQ(baked.vertices()[0], InBodyFrame(world0));
    EXPECT_EQ(baked.vertices()[1], InBodyFrame(Vector3(4, 0, 0) + turnB * mesh->vertices()[1]));
    EXPECT_EQ(baked.vertices()[2], InBodyFrame(Vector3(0, 2, 0) + mesh->vertices()[2]));
    // Vertex 0's normal (1, 0, 0) is unchanged by both bones.
    EXPECT_EQ(baked.normals()[0], Quaternion::Inverse(body->transform().rotation()) * Vector3(1, 0, 0));

    // Moving a bone moves the bake.
    b->SetPosition({4, 10, 0});
    // The same output mesh is used again: its old vertices are replaced, and the bones are read
    // afresh at each bake.
    renderer->BakeMesh(baked);
    EXPECT_EQ(baked.vertices()[1], InBodyFrame(Vector3(4, 10, 0) + turnB * mesh->vertices()[1]));
}

TEST_F(SkinnedBake, WithoutWeightsTheVerticesTakeTheLossyScale) {
    // The local rotation and scale are set after the parenting, so they hold whatever pose the
    // change of parent leaves behind.
    body->transform().SetParent(&rig->transform());
    rig->transform().SetLocalScale({2, 2, 2});
    body->transform().SetLocalRotation(Quaternion::identity());
    body->transform().SetLocalScale({1, 1.5f, 2}); // lossy (2, 3, 4)
    // A slanted normal is needed here, since one along an axis keeps its direction under any
    // positive scale.
    mesh->SetNormals({Vector3(1, 1, 0).normalized(), {0, 1, 0}, {0, 0, 1}});

    Mesh baked;
    renderer->BakeMesh(baked);
    EXPECT_EQ(baked.vertices()[0], Vector3(2, 0, 0));
    EXPECT_EQ(baked.vertices()[1], Vector3(0, 3, 0));
    EXPECT_EQ(baked.vertices()[2], Vector3(0, 0, 4));
    // A normal carried by a non-uniform scale stays perpendicular to the scaled surface.
    EXPECT_EQ(baked.normals()[0], Vector3(1.0f / 2, 1.0f / 3, 0).normalized());

    mesh->SetNormals({});
    // Baking into the used mesh must also clear the normals left from the bake before.
    renderer->BakeMesh(baked);
    EXPECT_TRUE(baked.normals().empty());
    // Without a shared mesh the bake empties its output instead of throwing.
    renderer->SetSharedMesh(nullptr);
    renderer->BakeMesh(baked);
    EXPECT_TRUE(baked.vertices().empty());
}

TEST_F(SkinnedBake, AWeightOnAMissingBoneIsRefused) {
    std::vector<Matrix4x4> bindposes;
    Transform* a = AddBone("A", {0, 0, 0}, {0, 0, 0}, Quaternion::identity(), bindposes);
    mesh->SetBindposes(bindposes);
    mesh->SetBoneWeights(std::vector<BoneWeight>(3, Weights(0, 1.0f)));
    renderer->SetBones({Handle<Transform>(a)});
    Mesh baked;
    // A good bake comes first, so that there is a result the refused one could damage.
    renderer->BakeMesh(baked);
    ASSERT_EQ(baked.vertices().size(), 3u);

    // Bone 1 is neither in the bone list nor in the bind poses.
    mesh->SetBoneWeights({Weights(0, 1.0f), Weights(0, 1.0f), Weights(1, 1.0f)});
    EXPECT_THROW(renderer->BakeMesh(baked), InvalidOperationException);
    EXPECT_EQ(baked.vertices().size(), 3u); // the earlier bake is left as it was

    mesh->SetBoneWeights(std::vector<BoneWeight>(3, Weights(0, 1.0f)));
    // Now the weights are valid again but the bone behind index 0 is gone, which is refused in the
    // same way.
    Object::Destroy(&a->sceneObject());
    Frame();
    EXPECT_THROW(renderer->BakeMesh(baked), InvalidOperationException);
    // bounds() does not throw: it falls back to the rest pose under the body's transform.
    EXPECT_EQ(renderer->bounds().min(), Vector3(5, 0, -2));
    // Scaled by 2 and turned about y, (1, 0, 0) becomes (0, 0, -2) and (0, 0, 1) becomes (2, 0,
    // 0); with the body at x = 5 the box runs from (5, 0, -2) to (7, 2, 0).
    EXPECT_EQ(renderer->bounds().max(), Vector3(7, 2, 0));
}

TEST_F(SkinnedBake, BoundsAndVisibilityFollowTheBones) {
    std::vector<Matrix4x4> bindposes;
    Transform* bone = AddBone("Hip", {0, 0, 0}, {0, 0, 10}, Quaternion::identity(), bindposes);
    mesh->SetBindposes(bindposes);
    mesh->SetBoneWeights(std::vector<BoneWeight>(3, Weights(0, 1.0f)));
    renderer->SetBones({Handle<Transform>(bone)});
    SceneObject::Create("Camera")->AddComponent<Camera>();

    // The bone alone places the vertices: the body's offset, turn and scale do not enter the
    // bounds.
    EXPECT_EQ(renderer->bounds().min(), Vector3(0, 0, 10));
    EXPECT_EQ(renderer->bounds().max(), Vector3(1, 1, 11));
    EXPECT_TRUE(renderer->isVisible());
    bone->SetPosition({0, 0, -10}); // behind the camera, although the body stays in front of it
    body->transform().SetPosition({0, 0, 5});
    EXPECT_FALSE(renderer->isVisible());
}

} // namespace
