// Properties of random cuts of random closed meshes: every input triangle ends up on one side or split,
// and convex meshes fall into two closed halves whose volumes add up to the whole.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Engine/Core/Log.h"
#include "MeshFixtures.h"
#include "MeshSlicing/MeshCut.h"

namespace MeshCutter {
namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Tally for one input sub-mesh: triangles wholly left, wholly right or with corners on both sides,
// and the summed area of all three kinds, which the two halves must add up to again.
struct Counts {
    int left = 0, right = 0, crossed = 0;
    double area = 0;
};

// Predicts the cut from the input alone, one entry per sub-mesh, so that the test has numbers
// which do not come from MeshCut.
std::vector<Counts> Classify(const CutterMesh& mesh, const CutterPlane& plane) {
    std::vector<Counts> counts(static_cast<std::size_t>(mesh.SubMeshCount()));
    for (int k = 0; k < mesh.SubMeshCount(); ++k) {
        const auto& idx = mesh.GetIndices(k);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            int left = 0;
            // GetSide adds one for a corner on the left, so the sum is 3 for a left triangle, 0
            // for a right one, and 1 or 2 for a crossed one.
            for (std::size_t c = 0; c < 3; ++c) left += plane.GetSide(mesh.Vertices[static_cast<std::size_t>(idx[i + c])]);
            Counts& n = counts[static_cast<std::size_t>(k)];
            (left == 3 ? n.left : left == 0 ? n.right : n.crossed)++;
            n.area += mesh_fixtures::Area(mesh.Vertices, idx, i);
        }
    }
    return counts;
}

// Triangles without area add nothing here, so the extra ones a split produces do not disturb the
// comparison with the input area.
double SubMeshArea(const CutterMesh& m, int k) {
    double area = 0;
    const auto& idx = m.GetIndices(k);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) area += mesh_fixtures::Area(m.Vertices, idx, i);
    return area;
}

// A closed star-shaped (not convex) mesh: a sphere with every vertex pushed in or out along its ray.
CutterMesh Lumpy(std::mt19937& rng, int rings, int segments) {
    CutterMesh sphere = mesh_fixtures::Sphere(rings, segments);
    std::uniform_real_distribution<float> radius(0.5f, 1.5f);
    // The factor is positive, so no vertex passes through the centre. Only positions change;
    // normals and uvs stay those of the sphere.
    for (Vector3& v : sphere.Vertices) v = v * radius(rng);
    return sphere;
}

// Predicts the triangle counts with Classify, cuts, and compares. The seed is fixed, so a failing
// round number can be replayed in the same build.
TEST(MeshCutProperties, RandomCutsOfClosedMeshes) {
    engine::LogCapture quiet;
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> unit(-1, 1), angle(0, 360), scale(0.3f, 3);
    std::uniform_int_distribution<int> rings(2, 16), segments(3, 24);
    int cut = 0;
    for (int round = 0; round < 600; ++round) {
        // Rounds go in threes: remainder 0 gives a sphere, 1 a cube and 2 a lumpy mesh, so 400 of
        // the 600 are convex.
        const bool convex = round % 3 != 2;
        const Matrix4x4 m = Matrix4x4::TRS(Vector3(unit(rng), unit(rng), unit(rng)),
                                           Quaternion::Euler(angle(rng), angle(rng), angle(rng)),
                                           Vector3(scale(rng), scale(rng), scale(rng)));
        const CutterMesh mesh = !convex            ? Lumpy(rng, rings(rng), segments(rng))
                                : round % 3 == 0 ? mesh_fixtures::Sphere(rings(rng), segments(rng), m)
                                                 : [&] {
                                                       CutterMesh c = mesh_fixtures::Cube();
                                                       const Vector3 centre = m.MultiplyPoint3x4(Vector3());
                                                       for (std::size_t v = 0; v < c.Vertices.size(); ++v) {
                                                           c.Vertices[v] = m.MultiplyPoint3x4(c.Vertices[v]);
                                                           // Under uneven scaling the cube's old normals would
                                                           // no longer fit, so each is taken afresh as the
                                                           // direction from the moved centre to the moved
                                                           // corner.
                                                           c.Normals[v] = (c.Vertices[v] - centre).normalized();
                                                       }
                                                       return c;
                                                   }();
        // A plane through a random point of the mesh's bounding box, random direction.
        Vector3 lo = mesh.Vertices[0], hi = mesh.Vertices[0];
        for (const Vector3& v : mesh.Vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        // One fraction from 0 to 1 for each axis, which keeps the point inside the box. The plane
        // can still miss the mesh near a corner of the box, so some rounds give no halves.
        const Vector3 t(std::fabs(unit(rng)), std::fabs(unit(rng)), std::fabs(unit(rng)));
        const CutterPlane plane(lo + Vector3::Scale(hi - lo, t), Vector3(unit(rng), unit(rng), unit(rng)));

        const std::vector<Counts> counts = Classify(mesh, plane);
        const auto halves = MeshCut::Cut(mesh, plane);
        int leftTotal = 0, rightTotal = 0;
        // A crossed triangle gives pieces to both sides and counts for both: a single crossed
        // triangle and nothing else makes the totals 1 and 1, which is already a cut.
        for (const Counts& c : counts) {
            leftTotal += c.left + c.crossed;
            rightTotal += c.right + c.crossed;
        }
        ASSERT_EQ(halves.has_value(), leftTotal > 0 && rightTotal > 0) << "round " << round;
        if (!halves) continue;
        ++cut;
        const CutterMesh& left = (*halves)[0];
        const CutterMesh& right = (*halves)[1];
        ASSERT_EQ(left.SubMeshCount(), mesh.SubMeshCount() + 1);
        for (int k = 0; k < mesh.SubMeshCount(); ++k) {
            const Counts& c = counts[static_cast<std::size_t>(k)];
            // Each side receives two triangles for every crossed one, whichever side has the
            // single corner. With 3 left and 2 crossed, the left half has 3 + 2 * 2 = 7 triangles,
            // or 21 indices.
            EXPECT_EQ(left.GetIndices(k).size(), std::size_t(c.left + 2 * c.crossed) * 3) << "round " << round;
            EXPECT_EQ(right.GetIndices(k).size(), std::size_t(c.right + 2 * c.crossed) * 3) << "round " << round;
            const double area = SubMeshArea(left, k) + SubMeshArea(right, k);
            EXPECT_NEAR(area, c.area, 1e-5 * c.area) << "round " << round << ": split triangles cover the originals";
        }
        // The closed-edge and volume checks are for the spheres and cubes only, where a plane
        // leaves a single convex outline to cap.
        if (!convex) continue;
        EXPECT_EQ(mesh_fixtures::OpenEdges(left), 0) << "round " << round;
        EXPECT_EQ(mesh_fixtures::OpenEdges(right), 0) << "round " << round;
        const double whole = mesh_fixtures::Volume(mesh);
        const double l = mesh_fixtures::Volume(left), r = mesh_fixtures::Volume(right);
        // A very thin half may come out a hair below zero through rounding, so the bound is a
        // small negative share of the whole and not zero.
        EXPECT_GT(l, -1e-6 * whole) << "round " << round;
        EXPECT_GT(r, -1e-6 * whole) << "round " << round;
        EXPECT_NEAR(l + r, whole, 1e-5 * whole) << "round " << round;
    }
    // Guards against a run in which nearly every plane misses and the checks above are skipped.
    EXPECT_GT(cut, 400);
}

} // namespace
} // namespace MeshCutter
