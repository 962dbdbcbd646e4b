#include <algorithm>
#include <cmath>
#include <random>

#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "MeshSlicing/CutterMesh.h"
#include "MeshSlicing/CutterPlane.h"
#include "MeshSlicing/MeshCut.h"
#include "tests/Engine/Content/ContentFixture.h"

using namespace engine;
using content_tests::ContentTest;

namespace {
// Cuts `mesh` through the middle of its bounds at `count` random orientations; every cut must
// succeed and leave both pieces closed.
void CutThroughTheMiddle(const std::shared_ptr<Mesh>& mesh, int count, std::mt19937& random, const std::string& what) {
    const MeshCutter::CutterMesh snapshot(mesh);
    std::normal_distribution<float> gauss;
    for (int i = 0; i < count; ++i) {
        Vector3 normal;
        do normal = Vector3(gauss(random), gauss(random), gauss(random));
        while (normal.magnitude() < 1e-3f);
        const MeshCutter::CutterPlane plane(mesh->bounds().center, normal.normalized());
        std::optional<std::array<MeshCutter::CutterMesh, 2>> pieces;
        try {
            pieces = MeshCutter::MeshCut::Cut(snapshot, plane);
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << " cut " << i << " failed: " << e.what();
            continue;
        }
        // Every cut closes both pieces (every edge used twice). Their faces also keep one winding
        // unless the plane grazes a corner: the cutter chains cap outlines by approximate positions
        // (within 1e-5), so crossings that close to each other may be chained in another order.
        float nearest = 1e9f;
        for (const auto& v : snapshot.Vertices) nearest = std::min(nearest, std::abs(Vector3::Dot(v - plane.Position(), plane.Normal())));
        const bool oriented = nearest > 1e-4f;
        ASSERT_TRUE(pieces.has_value()) << what << " cut " << i << " left one side empty";
        for (int side = 0; side < 2; ++side) {
            const auto& piece = (*pieces)[side];
            std::vector<std::vector<int>> subMeshes;
            for (int k = 0; k < piece.SubMeshCount(); ++k) subMeshes.push_back(piece.GetIndices(k));
            EXPECT_FALSE(subMeshes.back().empty()) << what << " cut " << i << " has no cap";
            ASSERT_EQ(content_tests::OpenEdges(piece.Vertices, subMeshes, oriented), "") << what << " cut " << i << " piece " << side;
        }
    }
}
} // namespace

using Slicing = ContentTest;

TEST_F(Slicing, EveryPropIsCutThroughItsMiddleIntoTwoClosedPieces) {
    std::mt19937 random(20261226);
    for (const auto& path : content_tests::Props()) {
        SceneObject* prop = LoadModel(path)->Instantiate();
        CutThroughTheMiddle(prop->GetComponentInChildren<MeshFilter>()->sharedMesh(), 100, random, path);
    }
}

TEST_F(Slicing, EveryEnemyIsCutInThePosesOfItsClipsIntoTwoClosedPieces) {
    std::mt19937 random(7);
    for (const auto& path : content_tests::Enemies()) {
        auto model = LoadModel(path);
        SceneObject* enemy = model->Instantiate();
        auto* body = enemy->GetComponentInChildren<SkinnedMeshRenderer>();
        for (const auto& clip : model->clips)
            for (float phase : {0.2f, 0.7f}) {
                content_tests::Pose(*enemy, *clip, clip->length * phase);
                auto baked = std::make_shared<Mesh>();
                body->BakeMesh(*baked);
                baked->SetBoneWeights(body->sharedMesh()->boneWeights());
                CutThroughTheMiddle(baked, 50, random, path + " " + clip->name);
            }
    }
}
