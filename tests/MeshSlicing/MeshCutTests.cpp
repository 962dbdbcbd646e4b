/*
 * Cuts small meshes whose results can be counted by hand and checks triangle counts, positions,
 * uvs, normals and bone weights of the halves. MeshCut::Cut returns the left half first, the one
 * the plane normal points into, then the right; both keep the input's sub-meshes in order and add
 * one for the cap. A cut that leaves a side empty gives no value and logs one line, while broken
 * index lists throw. The last test skips Cut and hands a finished rim straight to FillCap, to see
 * the weights of the cap's centre in isolation.
 */
#include "MeshSlicing/MeshCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "MeshFixtures.h"

namespace MeshCutter {
namespace {

using engine::BoneWeight;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
using mesh_fixtures::Builder;

// Compared with the whole logged message in the first test, so it must match the cutter's text
// letter for letter, spelling included.
constexpr const char* kOneSide = "No need cutting, because all verticies are in one side.";

// Whole triangles only: the division drops an incomplete last one.
int TriangleCount(const CutterMesh& m, int submesh) { return static_cast<int>(m.GetIndices(submesh).size()) / 3; }

// Not normalized: its length is twice the triangle's area, so zero means a triangle without area,
// and its direction tells the winding.
Vector3 FaceNormal(const CutterMesh& m, int submesh, std::size_t triangle) {
    const auto& idx = m.GetIndices(submesh);
    const Vector3 a = m.Vertices[static_cast<std::size_t>(idx[triangle * 3])];
    const Vector3 b = m.Vertices[static_cast<std::size_t>(idx[triangle * 3 + 1])];
    const Vector3 c = m.Vertices[static_cast<std::size_t>(idx[triangle * 3 + 2])];
    return Vector3::Cross(b - a, c - a);
}

// The unit quad (0,0)-(1,1) in the xy plane as two triangles sharing the diagonal.
CutterMesh Quad() {
    // Corners run round the square from the origin, and each uv equals the corner's x and y, so an
    // interpolated uv can be read off the position.
    Builder b;
    const Vector3 n(0, 0, -1);
    b.Add({0, 0, 0}, n, {0, 0});
    b.Add({1, 0, 0}, n, {1, 0});
    b.Add({1, 1, 0}, n, {1, 1});
    b.Add({0, 1, 0}, n, {0, 1});
    b.Triangle(0, 1, 2);
    b.Triangle(0, 2, 3);
    return b.Build();
}

// The cube reaches up to y = 0.5 and the plane lies at y = 2. With the normal up the cube is
// wholly on the right, with the normal down wholly on the left, so either side is empty once.
TEST(MeshCut, PlaneMissingTheMeshLogsOnceAndGivesNothing) {
    LogCapture log;
    EXPECT_FALSE(MeshCut::Cut(mesh_fixtures::Cube(), CutterPlane(Vector3(0, 2, 0), Vector3(0, 1, 0))).has_value());
    EXPECT_FALSE(MeshCut::Cut(mesh_fixtures::Cube(), CutterPlane(Vector3(0, 2, 0), Vector3(0, -1, 0))).has_value());
    EXPECT_EQ(log.Count(LogLevel::Info), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, kOneSide));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, kOneSide);
}

// Input that cannot be divided is answered like a plane that misses: no value and one log line,
// not an exception.
TEST(MeshCut, EmptyMeshesAndDegeneratePlanesAreNotCut) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Builder noTriangles;
    noTriangles.Add({0, 0, 0}, {0, 1, 0});
    const CutterMesh noSubMeshes({}, {}, {}, {}, {});
    EXPECT_FALSE(MeshCut::Cut(noTriangles.Build(), CutterPlane(Vector3(), Vector3(0, 1, 0))).has_value());
    EXPECT_FALSE(MeshCut::Cut(noSubMeshes, CutterPlane(Vector3(), Vector3(0, 1, 0))).has_value());
    for (const Vector3 normal : {Vector3(), Vector3(nan, 1, 0), Vector3(inf, 0, 0)})
        EXPECT_FALSE(MeshCut::Cut(mesh_fixtures::Cube(), CutterPlane(Vector3(), normal)).has_value());
    for (const Vector3 point : {Vector3(nan, 0, 0), Vector3(0, inf, 0)})
        EXPECT_FALSE(MeshCut::Cut(mesh_fixtures::Cube(), CutterPlane(point, Vector3(0, 1, 0))).has_value());
    // One line for each refusal: two meshes without triangles, three bad normals and two bad
    // points.
    EXPECT_EQ(log.Count(LogLevel::Info), 7);
}

// The three normals are zero, NaN and infinite. The cut must still go through, with the cap's
// triangle count unchanged.
TEST(MeshCut, ZeroOrNonFiniteVertexDataIsCutWithoutReadingOutside) {
    // Vertex normals only steer the winding of split triangles; odd ones give odd windings, not errors.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vector3 normal : {Vector3(), Vector3(nan, nan, nan), Vector3(inf, 0, -inf)}) {
        CutterMesh cube = mesh_fixtures::Cube();
        for (Vector3& n : cube.Normals) n = normal;
        const auto halves = MeshCut::Cut(cube, CutterPlane(Vector3(), Vector3(0, 1, 0)));
        ASSERT_TRUE(halves.has_value());
        EXPECT_EQ(TriangleCount((*halves)[0], 1), 8) << "the cap does not depend on vertex normals";
    }
    // A corner at NaN is on no side but the right one and never joins an outline.
    CutterMesh cube = mesh_fixtures::Cube();
    cube.Vertices[7] = Vector3(nan, 0.5f, 0.5f);
    // Only the absence of an exception is checked; whether this mesh gives halves is left open.
    EXPECT_NO_THROW((void)MeshCut::Cut(cube, CutterPlane(Vector3(), Vector3(0, 1, 0))));
}

// Each case breaks the quad's index lists, or its uv array, in one way. Such input must throw and
// not pass for a plane that misses.
TEST(MeshCut, BadIndexListsAreErrors) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> indices;
        std::size_t uvCount;
    };
    // The quad has vertices 0 to 3, so index 4 is the first one outside. In the last case the
    // indices are good, but with three uvs corner 3 has none.
    const std::vector<Case> cases = {
        {"incomplete last triangle", {{0, 1, 2, 0, 2}}, 4},
        {"incomplete triangle in a later sub-mesh", {{0, 1, 2}, {0, 2, 3, 1}}, 4},
        {"index past the vertices", {{0, 1, 4}}, 4},
        {"negative index", {{0, -1, 2}}, 4},
        {"corner without uv", {{0, 1, 2, 0, 2, 3}}, 3},
    };
    for (const Case& c : cases) {
        CutterMesh mesh = Quad();
        mesh.SetIndices(c.indices);
        mesh.UVs.resize(c.uvCount);
        LogCapture log;
        EXPECT_THROW(MeshCut::Cut(mesh, CutterPlane(Vector3(0.5f, 0, 0), Vector3(1, 0, 0))),
                     engine::IndexOutOfRangeException)
            << c.what;
        // The exception is the whole answer: the one-side message must not be logged as well.
        EXPECT_EQ(log.Count(LogLevel::Info), 0) << c.what;
    }
}

// The plane x = 0.5 crosses both triangles of the quad, and the diagonal they share, so every
// triangle in the result is either a split piece or part of the cap.
TEST(MeshCut, QuadThroughItsMiddle) {
    const auto halves = MeshCut::Cut(Quad(), CutterPlane(Vector3(0.5f, 0, 0), Vector3(1, 0, 0)));
    ASSERT_TRUE(halves.has_value());
    for (const CutterMesh& half : *halves) {
        ASSERT_EQ(half.SubMeshCount(), 2);
        EXPECT_EQ(TriangleCount(half, 0), 4) << "two triangles per crossed triangle, one of them without area";
        EXPECT_EQ(TriangleCount(half, 1), 3) << "the open rim (0.5,0)-(0.5,0.5)-(0.5,1) as one fan";
        EXPECT_FALSE(half.Mesh);
        // Each triangle has three vertices of its own: 4 split triangles give 12 and the 3 of the
        // cap give 9, together 21.
        EXPECT_EQ(half.Vertices.size(), 21u);
        EXPECT_EQ(half.Normals.size(), 21u);
        EXPECT_EQ(half.UVs.size(), 21u);
        EXPECT_TRUE(half.BoneWeights.empty());
        // As no vertex is shared, the joined index list just counts up: 0 to 11 for the split
        // triangles, then 12 to 20 for the cap.
        std::vector<int> expected(21);
        for (int i = 0; i < 21; ++i) expected[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(half.Triangles, expected);
    }
    const CutterMesh& left = (*halves)[0];
    // First crossed triangle (0,1,2): left corners (1,0) and (1,1), right corner (0,0) twice.
    EXPECT_TRUE(Vector3::ExactlyEqual(left.Vertices[0], Vector3(1, 0, 0)));
    // The first 12 vertices are those of the split triangles. The left half is the one with the
    // larger x, because the normal points along +x.
    EXPECT_TRUE(std::all_of(left.Vertices.begin(), left.Vertices.begin() + 12, [](Vector3 v) { return v.x >= 0.5f; }));
    EXPECT_TRUE(std::all_of((*halves)[1].Vertices.begin(), (*halves)[1].Vertices.begin() + 12,
                            [](Vector3 v) { return v.x <= 0.5f; }));
    // The new points carry interpolated uvs: (0.5, 0.5) on the diagonal has uv (0.5, 0.5).
    bool diagonal = false;
    // The flag starts false, so the check fails both when the diagonal's midpoint is missing and
    // when its uv is wrong.
    for (std::size_t i = 0; i < 12; ++i)
        if (Vector3::ExactlyEqual(left.Vertices[i], Vector3(0.5f, 0.5f, 0))) diagonal = left.UVs[i] == Vector2(0.5f, 0.5f);
    EXPECT_TRUE(diagonal);
}

// Of the cube's 12 triangles, the 2 on top and the 2 below stay whole and the 8 on the walls are
// crossed. Each half therefore has 2 + 8 * 2 = 18 triangles before the cap.
TEST(MeshCut, CubeThroughItsMiddleGivesTwoClosedHalvesWithOneOctagonalCapEach) {
    const Vector3 n(0, 1, 0);
    const auto halves = MeshCut::Cut(mesh_fixtures::Cube(), CutterPlane(Vector3(), n));
    ASSERT_TRUE(halves.has_value());
    for (std::size_t s = 0; s < 2; ++s) {
        const CutterMesh& half = (*halves)[s];
        // The left half lies above the plane, on the normal's side, so its cap must look down,
        // against the normal; the right half's cap looks up.
        const Vector3 out = s == 0 ? -n : n;
        ASSERT_EQ(half.SubMeshCount(), 2);
        EXPECT_EQ(TriangleCount(half, 0), 2 + 16);
        ASSERT_EQ(TriangleCount(half, 1), 8) << "eight crossed triangles give one polygon of eight vertices";
        const auto& cap = half.GetIndices(1);
        for (std::size_t t = 0; t < 8; ++t) {
            EXPECT_GT(Vector3::Dot(FaceNormal(half, 1, t), out), 0.0f) << "cap triangles face out of the half";
            for (std::size_t c = 0; c < 3; ++c) {
                const auto v = static_cast<std::size_t>(cap[t * 3 + c]);
                EXPECT_TRUE(Vector3::ExactlyEqual(half.Normals[v], out));
                // The rim is symmetric about the origin, so the fan's centre lies there and takes
                // the middle of the uv square; other cap vertices are rim points and must lie in
                // the plane.
                if (half.Vertices[v] == Vector3()) EXPECT_TRUE(half.UVs[v] == Vector2(0.5f, 0.5f));
                else EXPECT_NEAR(half.Vertices[v].y, 0.0f, 1e-6f);
            }
        }
        // An edge left open would mean that the cap's rim and the split triangles do not meet at
        // the same points.
        EXPECT_EQ(mesh_fixtures::OpenEdges(half), 0);
        EXPECT_NEAR(mesh_fixtures::Volume(half), 0.5, 1e-6);
    }
}

TEST(MeshCut, CapUvFrameFollowsThePlaneNormal) {
    // n = (0, 1, 0): upward (1, 0, 0), left (0, 0, -1), so a rim point p maps to (0.5 - p.z, 0.5 + p.x).
    const auto halves = MeshCut::Cut(mesh_fixtures::Cube(), CutterPlane(Vector3(), Vector3(0, 1, 0)));
    ASSERT_TRUE(halves.has_value());
    const CutterMesh& left = (*halves)[0];
    // For example, the rim point (0.5, 0, -0.5) gets uv (1, 1). The centre at the origin fits the
    // same formula with (0.5, 0.5).
    for (int v : left.GetIndices(1)) {
        const Vector3 p = left.Vertices[static_cast<std::size_t>(v)];
        EXPECT_TRUE(left.UVs[static_cast<std::size_t>(v)] == Vector2(0.5f - p.z, 0.5f + p.x));
    }
    // n = (0, 0, 1): upward (0, 0, 1) and left zero, so every rim uv collapses to the centre.
    const auto across = MeshCut::Cut(mesh_fixtures::Cube(), CutterPlane(Vector3(), Vector3(0, 0, 1)));
    ASSERT_TRUE(across.has_value());
    // Rim points have z = 0 here, so their share along upward (0, 0, 1) is zero as well, and both
    // uv coordinates stay at 0.5.
    for (int v : (*across)[1].GetIndices(1)) EXPECT_TRUE((*across)[1].UVs[static_cast<std::size_t>(v)] == Vector2(0.5f, 0.5f));
}

// Checks that triangles stay in the sub-mesh they came from and that the cap is a sub-mesh of its
// own after them, even when it is empty.
TEST(MeshCut, SubMeshesAreKeptAndTheCapComesLast) {
    CutterMesh cube = mesh_fixtures::Cube();
    std::vector<int> all = cube.GetIndices(0);
    // Three sub-meshes of 4 triangles; a plane between two far-apart cubes crosses nothing.
    std::vector<std::vector<int>> parts(3);
    // t / 4 sends triangles 0 to 3 to the first part, 4 to 7 to the second and 8 to 11 to the
    // third.
    for (std::size_t t = 0; t < 12; ++t) parts[t / 4].insert(parts[t / 4].end(), all.begin() + t * 3, all.begin() + t * 3 + 3);
    Builder twin;
    // The second cube is moved by 3, so the two span x from -0.5 to 0.5 and from 2.5 to 3.5. Its
    // vertices follow the first cube's eight, hence the offset of copy * 8 in the indices below.
    for (int copy = 0; copy < 2; ++copy)
        for (std::size_t v = 0; v < cube.Vertices.size(); ++v)
            twin.Add(cube.Vertices[v] + Vector3(copy * 3.0f, 0, 0), cube.Normals[v], cube.UVs[v]);
    for (std::size_t k = 0; k < 3; ++k)
        for (int copy = 0; copy < 2; ++copy)
            for (std::size_t i = 0; i < parts[k].size(); i += 3)
                twin.Triangle(parts[k][i] + copy * 8, parts[k][i + 1] + copy * 8, parts[k][i + 2] + copy * 8, k);

    const auto apart = MeshCut::Cut(twin.Build(), CutterPlane(Vector3(1.5f, 0, 0), Vector3(1, 0, 0)));
    ASSERT_TRUE(apart.has_value());
    // Each half is one whole cube, with its 4 triangles in each of the three sub-meshes.
    for (const CutterMesh& half : *apart) {
        ASSERT_EQ(half.SubMeshCount(), 4);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(TriangleCount(half, k), 4);
        EXPECT_EQ(TriangleCount(half, 3), 0) << "nothing crossed, so no cap";
    }
    // Through both cubes: two loops, two fans in the one cap sub-mesh.
    const auto both = MeshCut::Cut(twin.Build(), CutterPlane(Vector3(0, 0, 0), Vector3(0, 1, 0)));
    ASSERT_TRUE(both.has_value());
    // Each cube adds an octagon of 8 cap triangles and half a unit of volume. The two rims must be
    // chained apart: a fan across both would not close the halves.
    for (const CutterMesh& half : *both) {
        ASSERT_EQ(half.SubMeshCount(), 4);
        EXPECT_EQ(TriangleCount(half, 3), 16);
        EXPECT_EQ(mesh_fixtures::OpenEdges(half), 0);
        EXPECT_NEAR(mesh_fixtures::Volume(half), 1.0, 1e-6);
    }
}

TEST(MeshCut, CornersOnThePlaneCountAsRight) {
    // A triangle lying in the plane goes whole to the right; one touching it with a corner and lying
    // otherwise on the left is split, its new points land on that corner, and the right side gets only
    // triangles without area from it, which still makes the cut go through.
    Builder b;
    const Vector3 n(0, 0, -1);
    b.Add({0, 0, 0}, n);
    b.Add({1, 0, 0}, n);
    b.Add({0, 0, 1}, n);
    b.Add({0, 1, 0}, n);
    b.Add({1, 1, 0}, n);
    // All three corners have y = 0 and lie in the plane, so all count as right and the left side
    // stays empty.
    b.Triangle(0, 1, 2);
    const CutterPlane plane(Vector3(), Vector3(0, 1, 0));
    {
        LogCapture log;
        EXPECT_FALSE(MeshCut::Cut(b.Build(), plane).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Info, kOneSide));
    }
    Builder touching = b;
    // Replaces the flat triangle with one that has corner 0 on the plane and corners 3 and 4 at y
    // = 1, on the left.
    touching.subMeshes = {{0, 3, 4}};
    const auto halves = MeshCut::Cut(touching.Build(), plane);
    ASSERT_TRUE(halves.has_value());
    const CutterMesh& right = (*halves)[1];
    EXPECT_EQ(TriangleCount(right, 0), 2);
    for (std::size_t t = 0; t < 2; ++t) EXPECT_NEAR(FaceNormal(right, 0, t).magnitude(), 0.0f, 1e-6f);
    // This covers the cap as well: its rim points fall together on the corner, and so does their
    // centre.
    for (const Vector3 v : right.Vertices) EXPECT_TRUE(v == Vector3()) << "all on the touching corner";
}

// Weights are blended slot by slot, not bone by bone: the right corners' bones 7, 8 and 9 vanish
// from the new points, though their weights still count.
TEST(MeshCut, NewPointsKeepTheLeftCornersBonesAndBlendTheWeights) {
    Builder b;
    const Vector3 n(0, 0, -1);
    b.Add({0, 1, 0}, n);  // left
    b.Add({0, -1, 0}, n); // right
    b.Add({1, -1, 0}, n); // right
    b.weights = {BoneWeight{1, 2, 0, 0, 0.75f, 0.25f, 0, 0}, BoneWeight{7, 8, 9, 0, 0.25f, 0.25f, 0.5f, 0},
                 BoneWeight{7, 8, 9, 0, 0.25f, 0.25f, 0.5f, 0}};
    b.Triangle(0, 1, 2);
    const auto halves = MeshCut::Cut(b.Build(), CutterPlane(Vector3(), Vector3(0, 1, 0)));
    ASSERT_TRUE(halves.has_value());
    const CutterMesh& left = (*halves)[0];
    ASSERT_EQ(left.BoneWeights.size(), left.Vertices.size());
    int found = 0;
    // Looks at sub-mesh 0 only, because the cap's centre gets its weight in another way, tested
    // further down.
    for (std::size_t i = 0; i < left.GetIndices(0).size(); ++i) {
        const auto v = static_cast<std::size_t>(left.GetIndices(0)[i]);
        // Skips the left corner at y = 1, which keeps its own weights.
        if (std::fabs(left.Vertices[v].y) > 1e-6f) continue;
        const BoneWeight& w = left.BoneWeights[v];
        EXPECT_EQ(std::make_tuple(w.boneIndex0, w.boneIndex1, w.boneIndex2), std::make_tuple(1, 2, 0));
        // The plane meets both edges halfway, so each slot is the mean of its two ends: (0.75 +
        // 0.25) / 2 = 0.5, then (0.25 + 0.25) / 2 = 0.25 and (0 + 0.5) / 2 = 0.25.
        EXPECT_FLOAT_EQ(w.weight0, 0.5f);
        EXPECT_FLOAT_EQ(w.weight1, 0.25f);
        EXPECT_FLOAT_EQ(w.weight2, 0.25f);
        ++found;
    }
    EXPECT_EQ(found, 3) << "the two new points, the second one twice";
}

TEST(MeshCut, OpenRimStartingAtTheLastPointIsAnError) {
    // Two triangles sharing the edge L-R, both crossing it first: the cut points are (E, X1, E, X2). The
    // first outline is E-X1 and cannot grow backwards to X2; E is used, so X2, the last point, would
    // start an outline without partner.
    Builder b;
    const Vector3 n(0, 0, -1);
    b.Add({0, 1, 0}, n);    // L
    b.Add({0, -1, 0}, n);   // R
    b.Add({1, -1, 0}, n);   // P1
    b.Add({-1, -1, 0}, n);  // P2
    // The order of corners matters: with the shared edge first in both triangles, its cut point E
    // comes first in both segments, and X2 ends up last in the list.
    b.Triangle(0, 1, 2);
    b.Triangle(0, 1, 3);
    EXPECT_THROW(MeshCut::Cut(b.Build(), CutterPlane(Vector3(), Vector3(0, 1, 0))), engine::IndexOutOfRangeException);
}

// The plane cuts the triangle from (-0.5, 0) to (0.5, 0). The centre lies between these two
// points, so both fan triangles are flat, yet the cut still succeeds.
TEST(MeshCut, SingleOpenSegmentGivesAFanWithoutArea) {
    Builder b;
    const Vector3 n(0, 0, -1);
    b.Add({0, 1, 0}, n);
    b.Add({-1, -1, 0}, n);
    b.Add({1, -1, 0}, n);
    b.Triangle(0, 1, 2);
    const auto halves = MeshCut::Cut(b.Build(), CutterPlane(Vector3(), Vector3(0, 1, 0)));
    ASSERT_TRUE(halves.has_value());
    for (const CutterMesh& half : *halves) {
        EXPECT_EQ(TriangleCount(half, 0), 2);
        ASSERT_EQ(TriangleCount(half, 1), 2);
        for (std::size_t t = 0; t < 2; ++t) EXPECT_NEAR(FaceNormal(half, 1, t).magnitude(), 0.0f, 1e-6f);
    }
}

// One cap to fill: the bone weights of its rim points in order, and the weight its centre must get
// from them.
struct CentreWeightCase {
    const char* what;
    std::vector<BoneWeight> rim;
    BoneWeight centre;
};

TEST(MeshCut, CentreBoneWeightKeepsTheFourHeaviestBones) {
    // Weights are summed for each bone over the rim, the four heaviest bones are kept, and their
    // sums are divided by the kept total. In the first case bone 4 ties with 0 and 3 but was met
    // last, so it goes, and the divisor is 2.5, not 3. In the second, bone 6 has 0.5 + 1 = 1.5 and
    // bone 5 has 0.5, divided by 2.
    const std::vector<CentreWeightCase> cases = {
        {"five bones: the lightest is dropped, ties go to the bone met first",
         {BoneWeight{0, 1, 2, 3, 0.25f, 0.25f, 0.25f, 0.25f}, BoneWeight{4, 1, 0, 0, 0.5f, 0.5f, 0, 0},
          BoneWeight{2, 3, 0, 0, 0.5f, 0.25f, 0.25f, 0}},
         // sums: 0 -> 0.5, 1 -> 0.75, 2 -> 0.75, 3 -> 0.5, 4 -> 0.5, met in the order 0, 1, 2, 3, 4
         BoneWeight{1, 2, 0, 3, 0.75f / 2.5f, 0.75f / 2.5f, 0.5f / 2.5f, 0.5f / 2.5f}},
        {"two bones fill two slots",
         {BoneWeight{5, 6, 0, 0, 0.5f, 0.5f, 0, 0}, BoneWeight{6, 5, 0, 0, 1.0f, 0, 0, 0}},
         BoneWeight{6, 5, 0, 0, 1.5f / 2.0f, 0.5f / 2.0f, 0, 0}},
    };
    for (const auto& c : cases) {
        Builder b;
        b.Add({}, {});
        b.weights = {BoneWeight{}};
        const CutterMesh victim = b.Build();
        MeshCut::MeshCutData data(victim, CutterPlane(Vector3(), Vector3(0, 1, 0)));
        // Gives each side one sub-mesh for the cap's triangles, as no split has run here to
        // prepare any.
        data.LeftSide.SubIndices.resize(1);
        data.RightSide.SubIndices.resize(1);
        // Places the rim points on the unit circle, one radian apart, so that no two coincide and
        // their centre lies off the circle.
        for (std::size_t i = 0; i < c.rim.size(); ++i)
            data.CapVertpolygon.push_back(Vector3(std::cos(float(i)), 0, std::sin(float(i))));
        // Runs parallel to the rim points: entry i is the weight of point i.
        data.CapBoneWeightpolygon = c.rim;
        MeshCut::FillCap(data);
        // The fan has one triangle for each rim point, each with three vertices of its own.
        ASSERT_EQ(data.LeftSide.Vertices.size(), c.rim.size() * 3);
        for (const CutterMeshSide* side : {&data.LeftSide, &data.RightSide})
            for (std::size_t v = 0; v < side->Vertices.size(); ++v) {
                const BoneWeight& w = side->BoneWeights[v];
                // The centre is found by exclusion: it is the cap vertex that equals no rim point
                // exactly.
                const bool isCentre = std::none_of(data.CapVertpolygon.begin(), data.CapVertpolygon.end(),
                                                   [&](Vector3 p) { return Vector3::ExactlyEqual(p, side->Vertices[v]); });
                if (!isCentre) continue;
                EXPECT_TRUE(mesh_fixtures::Same(w, c.centre))
                    << c.what << ": " << w.boneIndex0 << "," << w.boneIndex1 << "," << w.boneIndex2 << ","
                    << w.boneIndex3 << " " << w.weight0 << "," << w.weight1 << "," << w.weight2 << "," << w.weight3;
            }
    }
}

} // namespace
} // namespace MeshCutter
