/*
 * Checks how CutterMeshSide builds up its own vertex arrays and per-sub-mesh index lists, one
 * triangle at a time. A triangle comes either as three vertex indices into the target mesh or as
 * loose points with a face normal that decides the winding. Both forms need SetTargetMesh first
 * and a SubIndices list for the sub-mesh they name, which the caller makes by resizing. The last
 * test compares the winding decision alone with a simple reference over many random triangles.
 */
#include "MeshSlicing/CutterMeshSide.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <numeric>
#include <random>

#include "Engine/Errors/Exceptions.h"
#include "MeshFixtures.h"
#include "MeshSlicing/CutterMesh.h"

namespace MeshCutter {
namespace {

using engine::BoneWeight;
using engine::Vector2;
using engine::Vector3;

// One triangle whose vertex i has bone index i + 1, so a copied weight tells which vertex it came
// from. Without weights the list stays empty, which is what marks the mesh as having none.
CutterMesh TwoVertexKinds(bool withWeights) {
    std::vector<BoneWeight> weights;
    if (withWeights) weights = {BoneWeight{1, 0, 0, 0, 1, 0, 0, 0}, BoneWeight{2, 0, 0, 0, 1, 0, 0, 0},
                                BoneWeight{3, 0, 0, 0, 1, 0, 0, 0}};
    return CutterMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {{0, 0}, {1, 0}, {0, 1}},
                      weights, {{0, 1, 2}});
}

TEST(CutterMeshSide, CopiesTrianglesOfTheTargetInTheGivenOrder) {
    const CutterMesh mesh = TwoVertexKinds(true);
    CutterMeshSide side;
    side.SetTargetMesh(mesh);
    side.SubIndices.resize(2);
    // Three source vertices, then the sub-mesh. Corners 2, 0, 1 become new vertices 0, 1, 2, so
    // new vertex 0 lies at (0, 1, 0) and new vertex 2 carries bone index 2 from source vertex 1.
    side.AddTriangle(2, 0, 1, 1);
    // Naming one vertex three times still adds three new ones, 3 to 5: corners are not shared.
    // Triangles lists them in the order of adding, whatever the sub-mesh.
    side.AddTriangle(0, 0, 0, 0);
    EXPECT_EQ(side.SubIndices[1], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(side.SubIndices[0], (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(side.Triangles, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(side.Vertices.size(), 6u);
    EXPECT_TRUE(Vector3::ExactlyEqual(side.Vertices[0], Vector3(0, 1, 0)));
    EXPECT_TRUE(Vector2(side.UVs[1]) == Vector2(0, 0));
    EXPECT_EQ(side.BoneWeights.size(), 6u);
    EXPECT_EQ(side.BoneWeights[2].boneIndex0, 2);
}

TEST(CutterMeshSide, StoresBoneWeightsOnlyWhenTheTargetHasThem) {
    const CutterMesh mesh = TwoVertexKinds(false);
    CutterMeshSide side;
    side.SetTargetMesh(mesh);
    side.SubIndices.resize(1);
    side.AddTriangle(0, 1, 2, 0);
    // The weights passed here are dropped because the target has none; storing them would leave
    // three weights for six vertices.
    side.AddTriangle({Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {}, {}, {BoneWeight{5, 0, 0, 0, 1, 0, 0, 0}, {}, {}},
                     Vector3(0, 0, 1), 0);
    EXPECT_EQ(side.Vertices.size(), 6u);
    EXPECT_TRUE(side.BoneWeights.empty());
}

TEST(CutterMeshSide, PointFormWindsTrianglesToTheFaceNormal) {
    const CutterMesh mesh = TwoVertexKinds(true);
    CutterMeshSide side;
    side.SetTargetMesh(mesh);
    side.SubIndices.resize(1);
    const std::array<Vector3, 3> points{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}; // faces +z
    // The x values 1, 2, 3 are labels: they show in which order the corners were stored.
    const std::array<Vector3, 3> normals{Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)};
    const std::array<Vector2, 3> uvs{Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)};
    const std::array<BoneWeight, 3> weights{BoneWeight{0}, BoneWeight{1}, BoneWeight{2}};
    side.AddTriangle(points, normals, uvs, weights, Vector3(0, 0, 1), 0);
    // The points wind towards +z, so their product with this normal is negative and the corners
    // are stored as 2, 1, 0. Position, normal, uv and weight must all move together, hence the
    // checks on index 3 below.
    side.AddTriangle(points, normals, uvs, weights, Vector3(0, 0, -1), 0);
    // Two equal corners give a zero cross product. Zero is not below zero, so the order is kept.
    side.AddTriangle({Vector3(), Vector3(), Vector3(1, 0, 0)}, normals, uvs, weights, Vector3(0, 0, -1), 0);
    // Reversal changes the order in which vertices are stored, not the indices, so these keep
    // counting up.
    EXPECT_EQ(side.Triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<float> order = {side.Normals[0].x, side.Normals[1].x, side.Normals[2].x, side.Normals[3].x,
                                      side.Normals[4].x, side.Normals[5].x, side.Normals[6].x, side.Normals[7].x,
                                      side.Normals[8].x};
    EXPECT_EQ(order, (std::vector<float>{1, 2, 3, 3, 2, 1, 1, 2, 3})) << "kept, reversed, degenerate kept";
    EXPECT_EQ(side.BoneWeights[3].boneIndex0, 2);
    EXPECT_TRUE(side.UVs[3] == Vector2(2, 0));
    EXPECT_TRUE(Vector3::ExactlyEqual(side.Vertices[3], Vector3(0, 1, 0)));
}

TEST(CutterMeshSide, RejectsMissingSubMeshesAndIndicesOutsideTheArrays) {
    CutterMesh mesh = TwoVertexKinds(false);
    mesh.UVs.resize(2); // the third vertex has no uv
    CutterMeshSide side;
    side.SetTargetMesh(mesh);
    // All three corners are complete here, so only the missing sub-mesh list can cause the throw;
    // the next call names vertex 2 and fails on its uv.
    EXPECT_THROW(side.AddTriangle(0, 1, 1, 0), engine::IndexOutOfRangeException) << "no sub-mesh list yet";
    side.SubIndices.resize(1);
    EXPECT_THROW(side.AddTriangle(0, 1, 2, 0), engine::IndexOutOfRangeException);
    EXPECT_THROW(side.AddTriangle(0, -1, 1, 0), engine::IndexOutOfRangeException);
    EXPECT_THROW(side.AddTriangle({}, {}, {}, {}, Vector3(), 1), engine::IndexOutOfRangeException);
    // A refused triangle leaves nothing behind, so the arrays still match in length after the
    // exception is caught.
    EXPECT_TRUE(side.Vertices.empty() && side.Triangles.empty() && side.SubIndices[0].empty());
    CutterMeshSide withoutTarget;
    withoutTarget.SubIndices.resize(1);
    EXPECT_THROW(withoutTarget.AddTriangle(0, 0, 0, 0), engine::InvalidOperationException);
}

TEST(CutterMeshSide, ClearAllRemovesTheSubMeshLists) {
    const CutterMesh mesh = TwoVertexKinds(true);
    CutterMeshSide side;
    side.SetTargetMesh(mesh);
    side.SubIndices.resize(1);
    side.AddTriangle(0, 1, 2, 0);
    // SubIndices goes too, so a caller has to resize it again before adding, or the next triangle
    // is refused.
    side.ClearAll();
    EXPECT_TRUE(side.Vertices.empty() && side.Normals.empty() && side.UVs.empty() && side.Triangles.empty() &&
                side.BoneWeights.empty() && side.SubIndices.empty());
}

TEST(CutterMesh, SnapshotOfArraysAndIndexLists) {
    const CutterMesh without = TwoVertexKinds(false), with = TwoVertexKinds(true);
    EXPECT_FALSE(without.HasBoneWeight());
    EXPECT_TRUE(with.HasBoneWeight());
    EXPECT_EQ(with.SubMeshCount(), 1);
    // The index lists given to the constructor are reached through GetIndices; Triangles is not
    // filled from them.
    EXPECT_TRUE(with.Triangles.empty());
    EXPECT_EQ(with.GetIndices(0), (std::vector<int>{0, 1, 2}));
    EXPECT_THROW((void)with.GetIndices(1), engine::IndexOutOfRangeException);
    EXPECT_THROW((void)with.GetIndices(-1), engine::IndexOutOfRangeException);
    CutterMesh empty;
    EXPECT_EQ(empty.SubMeshCount(), 0);
    // Empty lists count as sub-meshes, so the list with the triangle keeps its number 2.
    empty.SetIndices({{}, {}, {0, 1, 2}});
    EXPECT_EQ(empty.SubMeshCount(), 3);
}

// The winding test answers without roots and divisions where it can be sure; it must agree with the
// plain single-precision test everywhere, above all at the margins: near-collinear corners, edges about
// Normalize's 1e-5 cut-off, huge and tiny coordinates, tiny face normals and NaNs.
TEST(CutterMeshSide, WindingAgreesWithThePlainNormalisedTest) {
    // The reference: both edges from corner 0 are normalised, crossed and compared with the face.
    // The strict comparison makes zero and NaN come out false, which means the order is kept.
    auto plain = [](const std::array<Vector3, 3>& p, Vector3 face) {
        return Vector3::Dot(Vector3::Cross(Vector3::Normalize(p[1] - p[0]), Vector3::Normalize(p[2] - p[0])), face) <
               0.0f;
    };
    // The fixed seed repeats the same rounds on every run of a build, so a reported round can be
    // found again.
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto inBox = [&](float h) { return Vector3(uniform(-h, h), uniform(-h, h), uniform(-h, h)); };
    // Several scales crowd around 1e-5, and the last one is large enough for its square, 4e38, to
    // overflow a float.
    const float scales[] = {1e-6f, 7e-6f, 1e-5f, 1.05e-5f, 3e-5f, 1e-3f, 1, 1e3f, 1e15f, 2e19f};
    int reversed = 0, kept = 0;
    for (int round = 0; round < 200000; ++round) {
        // The divisors 10, 3 and 7 share no factor, so every mix of scale, origin size and edge
        // shape comes up once in 210 rounds.
        const float scale = scales[round % 10];
        // Near 1e4 neighbouring floats lie about 0.001 apart, so the smallest edges vanish when
        // added to such an origin and corners coincide.
        const Vector3 origin = inBox(round % 3 == 0 ? 1e4f : 1.0f);
        const Vector3 edge1 = inBox(scale);
        Vector3 edge2 = inBox(scale);
        switch (round % 7) {
        case 0: edge2 = edge1 * uniform(-2, 2) + inBox(scale * 1e-4f); break; // nearly collinear
        case 1: edge2 = edge1 * uniform(-2, 2); break;                       // collinear up to rounding
        case 2: edge2 = Vector3(); break;                                     // two equal corners
        default: break;
        }
        Vector3 face = inBox(1);
        // These conditions are not exclusive and the later ones win: round 143 is divisible by 11
        // and 13, so its shrunken face is replaced at once.
        if (round % 11 == 0) face = face * 1e-19f;
        if (round % 13 == 0) face = Vector3::Cross(edge1, edge2) * 1e-6f + inBox(1e-7f); // along the winding
        if (round % 17 == 0) face = Vector3::Cross(edge1, face);                         // across it
        if (round % 997 == 0) face.y = std::numeric_limits<float>::quiet_NaN();
        const std::array<Vector3, 3> points{origin, origin + edge1, origin + edge2};
        const bool expected = plain(points, face);
        ASSERT_EQ(CutterMeshSide::WindsAgainst(points, face), expected)
            << "round " << round << " scale " << scale << " edge1 " << edge1.x << "," << edge1.y << "," << edge1.z
            << " edge2 " << edge2.x << "," << edge2.y << "," << edge2.z << " face " << face.x << "," << face.y << ","
            << face.z;
        (expected ? reversed : kept)++;
    }
    // Each answer must come up often, or agreement would prove little: a test that gave one fixed
    // answer could pass.
    EXPECT_GT(reversed, 30000);
    EXPECT_GT(kept, 30000);
}

} // namespace
} // namespace MeshCutter
