/*
 * Checks rays, planes and axis-aligned boxes against values worked out by hand. Rays normalise
 * their direction, so the hit distances in both raycast tables are lengths in space and not
 * multiples of the vector passed in. Each table row is traced by name, so a failure tells which
 * case broke.
 */
#include "MathPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(Ray, DirectionIsNormalised) {
    EXPECT_EQ(Ray({1, 2, 3}, {0, 0, 5}).direction, Vector3::forward());
    // A length of 1e-5 counts as too short to normalise, and the direction becomes exactly zero.
    EXPECT_TRUE(Vector3::ExactlyEqual(Ray({}, {1e-5f, 0, 0}).direction, Vector3::zero()));
    // The direction has length 1, so two units from z 3 end at z 5; the raw vector would have
    // given 13.
    EXPECT_EQ(Ray({1, 2, 3}, {0, 0, 5}).GetPoint(2), Vector3(1, 2, 5));
}

TEST(PlaneRaycast, HitsInFrontOnly) {
    const Plane ground(Vector3::up(), Vector3(0, 2, 0)); // y == 2, facing up
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    };
    const std::vector<Case> cases = {
        {"down from above", Ray({0, 5, 0}, Vector3::down()), true, 3},
        {"slanted from above", Ray({0, 5, 0}, {3, -3, 0}), true, 3 * std::sqrt(2.0f)},
        {"up from below", Ray({0, -1, 0}, Vector3::up()), true, 3},
        {"away from above", Ray({0, 5, 0}, Vector3::up()), false, -3},
        {"parallel", Ray({0, 5, 0}, Vector3::right()), false, 0},
        {"zero direction", Ray({0, 5, 0}, Vector3::zero()), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float enter = 123;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
}

TEST(PlaneSide, StrictlyPositiveIsTheNormalSide) {
    const Plane p(Vector3(0, 0, 2), Vector3(0, 0, 1)); // z == 1, facing +z
    EXPECT_FLOAT_EQ(p.distance, -1.0f);
    EXPECT_TRUE(p.GetSide({5, 5, 1.5f}));
    EXPECT_FALSE(p.GetSide({5, 5, 1}));
    EXPECT_FALSE(p.GetSide({0, 0, 0}));
    EXPECT_TRUE(p.SameSide({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(p.SameSide({0, 0, 0}, {0, 0, 2}));
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({3, 4, -2}), -3.0f);
    EXPECT_EQ(p.ClosestPointOnPlane({3, 4, -2}), Vector3(3, 4, 1));
    EXPECT_TRUE(p.flipped().GetSide({0, 0, 0}));
    EXPECT_FLOAT_EQ(p.flipped().GetDistanceToPoint({3, 4, -2}), 3.0f);
}

TEST(PlaneConstruction, ThreePointsAndTranslate) {
    // Clockwise seen from -z (origin, up, right) faces -z.
    const Plane p(Vector3(0, 0, 1), Vector3(0, 1, 1), Vector3(1, 0, 1));
    EXPECT_EQ(p.normal, Vector3::back());
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 0, 1}), 0.0f);
    EXPECT_EQ(Plane(Vector3(0, 3, 0), -2.0f).normal, Vector3::up());

    // Translating moves the plane's points with it.
    Plane moved(Vector3::up(), Vector3::zero());
    moved.Translate({4, 2, 0});
    EXPECT_NEAR(moved.GetDistanceToPoint({4, 2, 0}), 0.0f, 1e-6f);
    EXPECT_FALSE(moved.GetSide({0, 1, 0}));
    EXPECT_NEAR(Plane::Translate(Plane(Vector3::up(), Vector3::zero()), {0, -1, 0}).GetDistanceToPoint({0, -1, 0}),
                0.0f, 1e-6f);
}

TEST(BoundsEncapsulate, GrowsToHoldPointsAndBoxes) {
    Bounds b({1, 1, 1}, Vector3::zero());
    b.Encapsulate(Vector3(3, -1, 1));
    EXPECT_EQ(b.min(), Vector3(1, -1, 1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(2, 0, 1));
    b.Encapsulate(Bounds({0, 0, 5}, {2, 2, 2}));
    EXPECT_EQ(b.min(), Vector3(-1, -1, 1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 6));
    EXPECT_EQ(b.size(), Vector3(4, 2, 5));
    b.Encapsulate(Vector3(0, 0, 3)); // already inside
    EXPECT_EQ(b.size(), Vector3(4, 2, 5));
    b.Expand(2);
    EXPECT_EQ(b.min(), Vector3(-2, -2, 0));
    EXPECT_EQ(b.size(), Vector3(6, 4, 7));
}

TEST(BoundsQueries, ContainsIntersectsClosestPoint) {
    const Bounds b({0, 0, 0}, {2, 4, 6});
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))); // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(b.ClosestPoint({5, 1, -10}), Vector3(1, 1, -3));
    EXPECT_FLOAT_EQ(b.SqrDistance({5, 1, -10}), 16.0f + 49.0f);
    EXPECT_FLOAT_EQ(b.SqrDistance({0.5f, 0.5f, 0.5f}), 0.0f);
    Bounds fromMinMax;
    fromMinMax.SetMinMax({-1, -2, -3}, {1, 2, 3});
    EXPECT_EQ(fromMinMax, b);
}

TEST(BoundsIntersectRay, DistanceToEntry) {
    const Bounds box({0, 0, 10}, {2, 2, 2}); // z from 9 to 11
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    const std::vector<Case> cases = {
        {"straight on", Ray({0, 0, 0}, Vector3::forward()), true, 9},
        {"from the far side", Ray({0, 0, 20}, Vector3::back()), true, 9},
        {"slanted through an edge", Ray({-1, 0, 8}, {1, 0, 1}), true, std::sqrt(2.0f)},
        {"from inside", Ray({0, 0.5f, 10}, Vector3::up()), true, 0},
        {"pointing away", Ray({0, 0, 0}, Vector3::back()), false, -1},
        {"passing beside", Ray({2, 0, 0}, Vector3::forward()), false, -1},
        {"parallel outside the slab", Ray({0, 5, 0}, Vector3::forward()), false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, &distance), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        EXPECT_EQ(box.IntersectRay(c.ray), c.hit);
    }
}
