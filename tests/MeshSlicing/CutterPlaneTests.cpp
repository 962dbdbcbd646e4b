/*
 * Pins down how a plane built from a point and a normal classifies points and measures rays. The
 * normal is scaled to unit length on construction, and the side test and the ray distance both
 * build on it. The side test is strict, so a point on the plane counts as right.
 */
#include "MeshSlicing/CutterPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace MeshCutter {
namespace {

using engine::Ray;
using engine::Vector3;

TEST(CutterPlane, NormalisesTheNormalAndKeepsThePoint) {
    const CutterPlane plane(Vector3(1, 2, 3), Vector3(0, 0, 2));
    EXPECT_TRUE(Vector3::ExactlyEqual(plane.Normal(), Vector3(0, 0, 1)));
    EXPECT_TRUE(Vector3::ExactlyEqual(plane.Position(), Vector3(1, 2, 3)));
}

TEST(CutterPlane, SidesOfPoints) {
    const CutterPlane plane(Vector3(0, 1, 0), Vector3(0, 1, 0));
    EXPECT_FALSE(plane.GetSide(Vector3(0, 1, 0))) << "the plane point itself is on the right side";
    EXPECT_FALSE(plane.GetSide(Vector3(5, 1, -3))) << "points on the plane are on the right side";
    EXPECT_TRUE(plane.GetSide(Vector3(0, 2, 0)));
    EXPECT_FALSE(plane.GetSide(Vector3(0, 0, 0)));
}

// A zero, near-zero, NaN or infinite normal must leave the side test false for every probe, on
// both sides of the origin. A mesh then looks one-sided to such a plane.
TEST(CutterPlane, DegenerateNormalsPutEverythingOnTheRight) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vector3 normal : {Vector3(0, 0, 0), Vector3(0, 1e-6f, 0), Vector3(nan, 0, 0), Vector3(inf, 0, 0)}) {
        const CutterPlane plane(Vector3(), normal);
        for (const Vector3 p : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0)})
            EXPECT_FALSE(plane.GetSide(p)) << normal.x << "," << normal.y;
    }
    EXPECT_TRUE(Vector3::ExactlyEqual(CutterPlane(Vector3(), Vector3()).Normal(), Vector3()));
}

TEST(CutterPlane, RaycastGivesTheUnsignedDistanceAndAlwaysFalse) {
    const CutterPlane plane(Vector3(), Vector3(0, 1, 0));
    float distance = -1;
    EXPECT_FALSE(plane.Raycast(Ray(Vector3(0, 1, 0), Vector3(0, -1, 0)), distance));
    EXPECT_EQ(distance, 1.0f);
    // Reset so that the 1 left by the first ray cannot satisfy the next check.
    distance = -1;
    EXPECT_FALSE(plane.Raycast(Ray(Vector3(0, 1, 0), Vector3(0, 1, 0)), distance));
    EXPECT_EQ(distance, 1.0f) << "a crossing behind the origin still gives a positive distance";
    // The direction has length sqrt(2). From y = 4 the ray travels (4, -4, 0) to reach the plane,
    // so the distance is a true length of about 5.657, not the 4 steps of the given vector.
    EXPECT_FALSE(plane.Raycast(Ray(Vector3(3, 4, 0), Vector3(1, -1, 0)), distance));
    EXPECT_NEAR(distance, 4.0f * std::sqrt(2.0f), 1e-5f);
}

} // namespace
} // namespace MeshCutter
