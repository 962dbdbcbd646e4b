#include "MeshSlicing/CutterMeshSide.h"

#include <gtest/gtest.h>

#include <numeric>

#include "Engine/Errors/Exceptions.h"
#include "MeshFixtures.h"
#include "MeshSlicing/CutterMesh.h"

namespace MeshCutter {
namespace {

using engine::BoneWeight;
using engine::Vector2;
using engine::Vector3;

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
    side.AddTriangle(2, 0, 1, 1);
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
    const std::array<Vector3, 3> normals{Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)};
    const std::array<Vector2, 3> uvs{Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)};
    const std::array<BoneWeight, 3> weights{BoneWeight{0}, BoneWeight{1}, BoneWeight{2}};
    side.AddTriangle(points, normals, uvs, weights, Vector3(0, 0, 1), 0);
    side.AddTriangle(points, normals, uvs, weights, Vector3(0, 0, -1), 0);
    side.AddTriangle({Vector3(), Vector3(), Vector3(1, 0, 0)}, normals, uvs, weights, Vector3(0, 0, -1), 0);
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
    EXPECT_THROW(side.AddTriangle(0, 1, 1, 0), engine::IndexOutOfRangeException) << "no sub-mesh list yet";
    side.SubIndices.resize(1);
    EXPECT_THROW(side.AddTriangle(0, 1, 2, 0), engine::IndexOutOfRangeException);
    EXPECT_THROW(side.AddTriangle(0, -1, 1, 0), engine::IndexOutOfRangeException);
    EXPECT_THROW(side.AddTriangle({}, {}, {}, {}, Vector3(), 1), engine::IndexOutOfRangeException);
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
    side.ClearAll();
    EXPECT_TRUE(side.Vertices.empty() && side.Normals.empty() && side.UVs.empty() && side.Triangles.empty() &&
                side.BoneWeights.empty() && side.SubIndices.empty());
}

TEST(CutterMesh, SnapshotOfArraysAndIndexLists) {
    const CutterMesh without = TwoVertexKinds(false), with = TwoVertexKinds(true);
    EXPECT_FALSE(without.HasBoneWeight());
    EXPECT_TRUE(with.HasBoneWeight());
    EXPECT_EQ(with.SubMeshCount(), 1);
    EXPECT_TRUE(with.Triangles.empty());
    EXPECT_EQ(with.GetIndices(0), (std::vector<int>{0, 1, 2}));
    EXPECT_THROW((void)with.GetIndices(1), engine::IndexOutOfRangeException);
    EXPECT_THROW((void)with.GetIndices(-1), engine::IndexOutOfRangeException);
    CutterMesh empty;
    EXPECT_EQ(empty.SubMeshCount(), 0);
    empty.SetIndices({{}, {}, {0, 1, 2}});
    EXPECT_EQ(empty.SubMeshCount(), 3);
}

} // namespace
} // namespace MeshCutter
