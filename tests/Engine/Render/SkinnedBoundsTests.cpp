// A skinned renderer's bounds: skinned from its distinct vertices (kept while the mesh stays the
// same), through bone chains whose world matrices are taken from the parent bone's.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

BoneWeight On(int bone0, float weight0 = 1.0f, int bone1 = 0, float weight1 = 0.0f) {
    BoneWeight w;
    w.boneIndex0 = bone0;
    w.weight0 = weight0;
    w.boneIndex1 = bone1;
    w.weight1 = weight1;
    return w;
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

/// A chain Hip > Spine > Head under a root at (0, 0, 10), the bones listed Spine, Hip, Head (a
/// child before its parent, and one after it), every bind pose the identity.
class SkinnedBounds : public testing_support::RuntimeTest {
protected:
    SkinnedBounds() {
        auto* body = SceneObject::Create("Body");
        renderer = body->AddComponent<SkinnedMeshRenderer>();
        auto* root = SceneObject::Create("Rig");
        root->transform().SetPosition({0, 0, 10});
        hip = &SceneObject::Create("Hip", &root->transform())->transform();
        spine = &SceneObject::Create("Spine", hip)->transform();
        spine->SetLocalPosition({0, 1, 0});
        head = &SceneObject::Create("Head", spine)->transform();
        head->SetLocalPosition({0, 1, 0});
        renderer->SetBones({Handle<Transform>(spine), Handle<Transform>(hip), Handle<Transform>(head)});
        mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 0}});
        mesh->SetBindposes(std::vector<Matrix4x4>(3, Matrix4x4::identity()));
        // A seam repeats the head's vertex; the last vertex sits halfway between hip and head.
        mesh->SetBoneWeights({On(2), On(2), On(0), On(1), On(1, 0.5f, 2, 0.5f)});
        renderer->SetSharedMesh(mesh);
    }

    SkinnedMeshRenderer* renderer = nullptr;
    Transform *hip = nullptr, *spine = nullptr, *head = nullptr;
    std::shared_ptr<Mesh> mesh;
};

TEST_F(SkinnedBounds, FollowEveryBoneOfAChainAndBlendedVertices) {
    ExpectNear(renderer->bounds().min(), {-1, 0, 10}, "rest min");
    ExpectNear(renderer->bounds().max(), {1, 2, 11}, "rest max");

    // Turning the hip swings spine and head with it: the head's vertex (1, 0, 0) goes to
    // hip + R * ((0, 2, 0) + (1, 0, 0)), R a quarter turn about z.
    hip->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ExpectNear(renderer->bounds().min(), {-2, -1, 10}, "turned min");
    ExpectNear(renderer->bounds().max(), {0, 1, 11}, "turned max");

    // Turning the head instead turns its vertex only, to (0, 3, 10).
    hip->SetLocalRotation(Quaternion::identity());
    head->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ExpectNear(renderer->bounds().min(), {-1, 0, 10}, "head turned min");
    ExpectNear(renderer->bounds().max(), {0, 3, 11}, "head turned max");

    // Moving the spine moves the head and the spine's vertex, and half of the blended one.
    head->SetLocalRotation(Quaternion::identity());
    spine->SetLocalPosition({0, 3, 0});
    ExpectNear(renderer->bounds().min(), {-1, 0, 10}, "stretched min");
    ExpectNear(renderer->bounds().max(), {1, 4, 11}, "stretched max");
}

TEST_F(SkinnedBounds, FollowTheMeshWhenItChangesOrIsReplaced) {
    ExpectNear(renderer->bounds().max(), {1, 2, 11}, "first mesh");
    mesh->SetVertices({{3, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 0}});
    ExpectNear(renderer->bounds().max(), {3, 2, 11}, "changed vertices");
    // The head's vertices go to the hip: nothing reaches the head's height any more.
    mesh->SetBoneWeights({On(1), On(1), On(0), On(1), On(1, 0.5f, 2, 0.5f)});
    ExpectNear(renderer->bounds().max(), {3, 1, 11}, "changed weights");

    auto other = std::make_shared<Mesh>();
    other->SetVertices({{0, 0, -4}});
    other->SetBindposes(std::vector<Matrix4x4>(3, Matrix4x4::identity()));
    other->SetBoneWeights({On(2)});
    renderer->SetSharedMesh(other);
    ExpectNear(renderer->bounds().min(), {0, 2, 6}, "another mesh");
    ExpectNear(renderer->bounds().max(), {0, 2, 6}, "another mesh");
}

} // namespace
