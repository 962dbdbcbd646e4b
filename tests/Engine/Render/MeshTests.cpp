/*
 * Exercises Mesh as a plain data container, without a renderer. The tests pin down which index
 * lists and per-vertex arrays it accepts, that a refused call leaves the old data in place, and
 * what a change of vertex count discards. Others cover bounds, recalculated normals and cloning.
 * Quad and Cube supply the geometry, and several expected values depend on their vertex order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/Mesh.h"

using namespace engine;

namespace {

// The corners run so that the triangle 0, 1, 2 has its cross product along +z; tests that need the
// opposite facing reverse the indices.
std::vector<Vector3> Quad() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; }

/// A unit cube centred on the origin, 24 vertices (4 per face) so that every face has its own.
Mesh Cube() {
    Mesh mesh;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            // Taking the next two axes in cyclic order makes Cross(u, v) point along the positive
            // axis, so the faces with sign -1 need the reversed winding below.
            const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            // Index of this face's first corner; the four corners pushed next are base to base +
            // 3.
            const int base = static_cast<int>(vertices.size());
            for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                vertices.push_back((n + u * static_cast<float>(a) + v * static_cast<float>(b)) * 0.5f);
            // Wind each face so that Cross(b - a, c - a) points along n.
            if (Vector3::Dot(Vector3::Cross(u, v), n) > 0)
                triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    return mesh;
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh mesh;
    EXPECT_EQ(mesh.bounds(), Bounds());
    mesh.SetVertices({{-1, 0, 2}, {3, 4, 2}, {1, -2, 6}});
    EXPECT_EQ(mesh.bounds().min(), Vector3(-1, -2, 2));
    EXPECT_EQ(mesh.bounds().max(), Vector3(3, 4, 6));
    // New vertices replace the old box instead of growing it: x 10..11 and y 10..12 centre on
    // (10.5, 11, 10).
    mesh.SetVertices({{10, 10, 10}, {11, 10, 10}, {10, 12, 10}});
    EXPECT_EQ(mesh.bounds().center, Vector3(10.5f, 11, 10));
    EXPECT_EQ(mesh.bounds().size(), Vector3(1, 2, 0));
}

TEST(Mesh, GetIndicesOutsideTheSubMeshesThrows) {
    Mesh mesh;
    mesh.SetVertices(Quad());
    mesh.SetSubMeshCount(2);
    mesh.SetIndices({0, 1, 2}, 1);
    EXPECT_EQ(mesh.GetIndices(1), (std::vector<int>{0, 1, 2}));
    // With two submeshes the valid indices are 0 and 1, so -1 and 2 test both edges of the range.
    for (int submesh : {-1, 2, 100}) {
        EXPECT_THROW(mesh.GetIndices(submesh), IndexOutOfRangeException) << submesh;
        EXPECT_THROW(mesh.SetIndices({0, 1, 2}, submesh), IndexOutOfRangeException) << submesh;
    }
    EXPECT_THROW(mesh.SetSubMeshCount(-1), ArgumentOutOfRangeException);
}

TEST(Mesh, SetTrianglesRejectsBadListsAndKeepsTheOldOne) {
    struct Case {
        std::vector<int> triangles;
        const char* why;
    };
    // The quad has four vertices, so 3 is the last valid index and 4 the first refused. Each list
    // breaks one rule.
    const Case cases[] = {
        {{0, 1}, "not a multiple of 3"},
        {{0, 1, 2, 3}, "incomplete last triangle"},
        {{0, 1, 4}, "index past the vertices"},
        {{0, -1, 2}, "negative index"},
    };
    for (const auto& c : cases) {
        Mesh mesh;
        mesh.SetVertices(Quad());
        mesh.SetTriangles({0, 1, 2});
        // Caught by hand because the parameter name is checked too, which EXPECT_THROW alone does
        // not do.
        try {
            mesh.SetTriangles(c.triangles, 0);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "triangles") << c.why;
        }
        EXPECT_THROW(mesh.SetIndices(c.triangles, 0), ArgumentException) << c.why;
        EXPECT_THROW(mesh.SetTriangles(c.triangles), ArgumentException) << c.why;
        // After three refused calls the first list is still there, so a list has to be checked
        // before it replaces the stored one.
        EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2})) << c.why;
    }
}

TEST(Mesh, SubMeshesConcatenateAndAWholeListReplacesThem) {
    Mesh mesh;
    mesh.SetVertices(Quad());
    mesh.SetSubMeshCount(3);
    mesh.SetTriangles({0, 1, 2}, 0);
    // Submesh 1 stays empty and adds nothing to the joined list, which keeps submesh order.
    mesh.SetTriangles({0, 2, 3}, 2);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Without a submesh argument the list stands for the whole mesh, so the count falls from 3 to
    // 1.
    mesh.SetTriangles({2, 1, 0});
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.GetIndices(0), (std::vector<int>{2, 1, 0}));
}

TEST(Mesh, PerVertexArraysMustMatchTheVertexCount) {
    Mesh mesh;
    mesh.SetVertices(Quad());
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    // Wrong sizes are tried on either side of the vertex count of 4.
    EXPECT_THROW(mesh.SetNormals(std::vector<Vector3>(3)), ArgumentException);
    EXPECT_THROW(mesh.SetUVs(std::vector<Vector2>(5)), ArgumentException);
    EXPECT_THROW(mesh.SetBoneWeights(std::vector<BoneWeight>(1)), ArgumentException);
    mesh.SetNormals(std::vector<Vector3>(4, Vector3::back()));
    mesh.SetUVs(std::vector<Vector2>(4));
    mesh.SetBoneWeights(std::vector<BoneWeight>(4));
    // Bind poses belong to bones, not vertices, so one is accepted for four vertices.
    mesh.SetBindposes({Matrix4x4::identity()});

    // Same count: the other arrays still describe these vertices.
    mesh.SetVertices({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    EXPECT_EQ(mesh.normals().size(), 4u);

    // Fewer vertices while the triangles still use vertex 3: refused, nothing changes.
    EXPECT_THROW(mesh.SetVertices(std::vector<Vector3>(3)), ArgumentException);
    EXPECT_EQ(mesh.vertices().size(), 4u);

    // Another count the triangles allow: per-vertex arrays go, indices and bind poses stay.
    mesh.SetVertices(std::vector<Vector3>(6));
    // Normals, UVs and bone weights made for four vertices cannot describe six, so they are
    // dropped. The indices up to 3 remain valid.
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_TRUE(mesh.boneWeights().empty());
    EXPECT_EQ(mesh.bindposes().size(), 1u);
    EXPECT_EQ(mesh.triangles().size(), 6u);
}

TEST(Mesh, RecalculateNormalsGivesFaceNormalsOfACube) {
    Mesh cube = Cube();
    cube.RecalculateNormals();
    ASSERT_EQ(cube.normals().size(), 24u);
    for (std::size_t i = 0; i < 24; ++i) {
        const Vector3 v = cube.vertices()[i];
        // The face normal is the axis along which the corner sits at +-0.5 for all four corners.
        const Vector3 n = cube.normals()[i];
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-6f);
        // The corner lies 0.5 along its outward face normal; a normal pointing inward would give
        // -0.5.
        EXPECT_NEAR(Vector3::Dot(n, v), 0.5f, 1e-6f) << i;
    }
}

TEST(Mesh, RecalculateNormalsWeighsSharedVerticesByArea) {
    Mesh mesh;
    // Vertex 0 is shared by a large triangle facing +z (area 2) and a small one facing +y (area 0.5).
    mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}, {9, 9, 9}});
    mesh.SetTriangles({0, 1, 2, 0, 3, 4});
    mesh.RecalculateNormals();
    // The cross products are (0, 0, 4) and (0, 1, 0), each twice its triangle's area in length.
    // Their sum (0, 1, 4) leans toward the large triangle; equal weights would give (0, 1, 1).
    EXPECT_EQ(mesh.normals()[0], Vector3(0, 1, 4).normalized());
    EXPECT_EQ(mesh.normals()[1], Vector3(0, 0, 1));
    EXPECT_EQ(mesh.normals()[3], Vector3(0, 1, 0));
    // An unused vertex has a zero sum, which must stay zero and not turn into NaN through division
    // by its length.
    EXPECT_EQ(mesh.normals()[5], Vector3::zero()); // in no triangle

    Mesh quad;
    quad.SetVertices(Quad());
    // Reversed winding turns both faces toward -z, and the two vertices they share sum to the same
    // direction.
    quad.SetTriangles({0, 2, 1, 0, 3, 2});
    quad.RecalculateNormals();
    for (const auto& n : quad.normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(Mesh, CloneIsIndependent) {
    Mesh original = Cube();
    original.name = "Crate";
    original.assetPath = "Meshes/Crate";
    auto copy = original.Clone();
    EXPECT_EQ(copy->name, "Crate");
    // The name is carried over, but the copy no longer claims the asset's path.
    EXPECT_EQ(copy->assetPath, "");
    EXPECT_EQ(copy->triangles(), original.triangles());
    // The count stays at 24 because the copied triangles refer to all of those vertices, and fewer
    // would be refused.
    copy->SetVertices(std::vector<Vector3>(24, Vector3::one()));
    // Cube starts with the +x face and its corner at a = b = -1, hence (0.5, -0.5, -0.5).
    EXPECT_EQ(original.vertices()[0], Vector3(0.5f, -0.5f, -0.5f));
    EXPECT_EQ(original.bounds().size(), Vector3::one());
}

} // namespace
