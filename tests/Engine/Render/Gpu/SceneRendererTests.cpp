/*
 * Renders small 3D scenes into an offscreen frame and judges them by single pixels, found by
 * projecting world points through the main camera. The first test covers lighting and shadow from
 * a directional light. The skinned tests share a bar of two boxes built in their fixture's
 * constructor at its rest pose; a test then poses the tip bone and calls Draw again. The result is
 * compared with a frame of the baked mesh or with the frame at rest.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Transform.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "RenderFixture.h"

using namespace engine;
using namespace render_tests;

namespace {

class SceneRendering : public RenderTest {};

// Margins are in summed channels, 0 to 765, so they tolerate shading details but not a missing
// light or shadow. Sample points lie on the surfaces the camera sees, since a hidden point would
// read whatever covers it.
TEST_F(SceneRendering, LitBoxIsBrighterOnItsLitSideAndShadowsTheFloor) {
    MainCamera({0, 4, -6}, {0, 0.5f, 0});
    auto* sun = SceneObject::Create("Sun");
    sun->transform().SetForward(Vector3(0, -1, -1).normalized()); // from behind the box, down toward the camera
    sun->AddComponent<Light>();
    MeshObject("Floor", FloorMesh(20), {Colored(Color(0.8f, 0.8f, 0.8f))});
    MeshObject("Box", BoxMesh(), {Colored(Color(0.9f, 0.3f, 0.2f))}, {0, 0.5f, 0});
    auto frame = Draw();

    // The light travels along (0, -1, -1), so the top's normal (0, 1, 0) meets it at 45 degrees,
    // while the front's normal (0, 0, -1) points away from it.
    const Pixel top = AtWorld(*frame, *this, {0, 1.0f, 0.1f});
    const Pixel front = AtWorld(*frame, *this, {0, 0.5f, -0.5f});
    EXPECT_GT(top.brightness(), front.brightness() + 60) << "the top faces the light, the front faces away";
    EXPECT_GT(top.r, top.g) << "the box keeps its colour";

    // The light moves one unit toward -z for each unit it falls, so the box's front top edge at y
    // 1, z -0.5 casts its shadow to z -1.5. The point at z -1.1 with x 0 is inside that strip; x
    // 1.4 is beyond the box's half width of 0.5 and stays lit.
    const Pixel shadowed = AtWorld(*frame, *this, {0, 0, -1.1f});
    const Pixel open = AtWorld(*frame, *this, {1.4f, 0, -1.1f});
    EXPECT_LT(shadowed.brightness() + 80, open.brightness()) << "the box's shadow falls on the floor in front of it";
}

} // namespace

namespace {

/// A skinned bar of two segments along +y: the lower half follows bone 0, the upper half bone 1
/// (the middle ring is shared half and half), under a renderer at a rotated, scaled pose.
class SkinnedRendering : public RenderTest {
protected:
    SkinnedRendering() {
        MainCamera({0, 1.5f, -6}, {0, 1.5f, 0});
        // Two stacked boxes: the lower (y 0..1) rides bone 0, the upper (y 1..2) bone 1.
        auto box = BoxMesh(Vector3(0.6f, 1.0f, 0.6f));
        std::vector<Vector3> vertices, normals;
        std::vector<BoneWeight> weights;
        std::vector<int> triangles;
        for (int segment = 0; segment < 2; ++segment) {
            // Indices of the second box must be shifted past the first box's vertices: base is 0,
            // then 24.
            const int base = static_cast<int>(vertices.size());
            for (std::size_t i = 0; i < box->vertices().size(); ++i) {
                // The source box is centred on the origin with height 1, so offsets of 0.5 and 1.5
                // give the ranges 0..1 and 1..2.
                vertices.push_back(box->vertices()[i] + Vector3(0, 0.5f + segment, 0));
                normals.push_back(box->normals()[i]);
                // Full weight on one bone makes each box move rigidly. The boxes have separate
                // vertices at y 1, so turning the tip does not stretch the lower one.
                BoneWeight w;
                w.boneIndex0 = segment;
                w.weight0 = 1.0f;
                weights.push_back(w);
            }
            for (int index : box->triangles()) triangles.push_back(base + index);
        }
        mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetTriangles(triangles);
        mesh->SetBoneWeights(weights);

        body = SceneObject::Create("Body");
        // A moved and turned body keeps mesh space and world space apart, so a skinning path that
        // mixes them up shows in the image.
        body->transform().SetPosition({0.2f, 0, 0});
        body->transform().SetRotation(Quaternion::Euler(0, 20, 0));
        root = SceneObject::Create("Root", &body->transform());
        tip = SceneObject::Create("Tip", &root->transform());
        // The tip's pivot sits on the seam between the boxes, and the upper box turns about that
        // point.
        tip->transform().SetLocalPosition({0, 1, 0});
        // Bind poses: mesh space to each bone's space at rest.
        mesh->SetBindposes({root->transform().worldToLocalMatrix() * body->transform().localToWorldMatrix(),
                            tip->transform().worldToLocalMatrix() * body->transform().localToWorldMatrix()});
        // By now the bind poses have captured the rest pose. They have to be taken before a test
        // moves a bone, or the moved pose would count as rest.
        skinned = body->AddComponent<SkinnedMeshRenderer>();
        skinned->SetSharedMesh(mesh);
        // Bone order must match both the bind poses and the vertices' boneIndex0: 0 is the root, 1
        // the tip.
        skinned->SetBones({Handle<Transform>(&root->transform()), Handle<Transform>(&tip->transform())});
        skinned->SetSharedMaterials({Colored(Color(0.2f, 0.6f, 0.9f))});
    }

    std::shared_ptr<Mesh> mesh;
    SceneObject* body = nullptr;
    SceneObject* root = nullptr;
    SceneObject* tip = nullptr;
    SkinnedMeshRenderer* skinned = nullptr;
};

TEST_F(SkinnedRendering, GpuSkinningAgreesWithTheBakeACutUsesWithinAPixel) {
    // Rotation together with uneven scale exercises the full bone matrix, not just a turn.
    tip->transform().SetLocalRotation(Quaternion::Euler(0, 0, 50));
    tip->transform().SetLocalScale({1.2f, 0.8f, 1.0f});
    auto gpu = Draw("gpu");

    auto baked = std::make_shared<Mesh>();
    skinned->BakeMesh(*baked);
    // The skinned bar is switched off so that the second frame shows the baked copy alone.
    skinned->SetEnabled(false);
    // The bake comes out in the body's space, so the piece needs the body's position and rotation
    // to land on the same pixels.
    auto* piece = MeshObject("Baked", baked, skinned->sharedMaterials(), body->transform().position());
    piece->transform().SetRotation(body->transform().rotation());
    auto cpu = Draw("bake");

    // shown guards against two empty frames agreeing with each other; far counts the pixels
    // without a match.
    int shown = 0, far = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Pixel a = At(*gpu, x, y);
            if (a.b > 120) ++shown;
            // Each pixel of one image must match the other at the same place or one pixel away.
            bool near = false;
            // Searches the 3 x 3 neighbourhood and stops at the first match, which lets silhouette
            // edges rasterize one pixel apart.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int qx = x + dx, qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= kWidth || qy >= kHeight) continue;
                    const Pixel b = At(*cpu, qx, qy);
                    near = std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
                }
            // Details are printed for the first five mismatches, while far goes on counting for
            // the final check.
            if (!near) {
                const Pixel b = At(*cpu, x, y);
                if (++far <= 5) ADD_FAILURE() << x << "," << y << " gpu " << a.r << " " << a.g << " " << a.b << " bake " << b.r << " " << b.g << " " << b.b;
            }
        }
    EXPECT_GT(shown, 400) << "the bar is on screen";
    EXPECT_EQ(far, 0) << "pixels where the GPU pose and the bake differ by more than a pixel";
}

TEST_F(SkinnedRendering, TheMeshFollowsItsBones) {
    const Transform& frame = body->transform();
    const Vector3 upperAtRest = frame.TransformPoint({0, 1.6f, 0});
    const Vector3 lower = frame.TransformPoint({0, 0.4f, 0});
    // A turn of 90 degrees about z takes +y to -x, so a point 0.6 above the pivot at (0, 1, 0)
    // ends at (-0.6, 1, 0). At rest the bar reaches only x -0.3, so this place starts as
    // background.
    const Vector3 bentAway = frame.TransformPoint({-0.6f, 1.0f, 0}); // where the tip's turn takes the upper half
    auto rest = Draw("rest");
    // A point well off to the side of the bar gives the reference colour. Blue is compared because
    // it is the bar's strongest channel.
    const Pixel background = AtWorld(*rest, *this, {-1.8f, 2.6f, 0});
    EXPECT_GT(AtWorld(*rest, *this, upperAtRest).b, background.b + 40);
    EXPECT_LT(std::abs(AtWorld(*rest, *this, bentAway).b - background.b), 10);

    tip->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    auto bent = Draw("bent");
    EXPECT_LT(std::abs(AtWorld(*bent, *this, upperAtRest).b - background.b), 10) << "the upper half left its rest place";
    EXPECT_GT(AtWorld(*bent, *this, bentAway).b, background.b + 40) << "and shows where the bone took it";
    EXPECT_GT(AtWorld(*bent, *this, lower).b, background.b + 40) << "the lower half stays";
}

} // namespace
