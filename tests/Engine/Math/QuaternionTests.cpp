/*
 * Checks Quaternion by what its rotations do to vectors and by the angle between two rotations,
 * rather than by raw components. Euler angles, look directions, from-to pairs and interpolation
 * are each compared with an independent way to reach the same rotation. Two kinds of comparison
 * are used: SameRotation ignores the overall sign of a quaternion and takes a tolerance in
 * degrees, while EXPECT_EQ goes through the type's own approximate operator==. Degenerate input,
 * such as zero vectors and zero axes, is expected to give the identity.
 */
#include "MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Rotations are the same when their quaternions differ at most by sign.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float toleranceDegrees = 1e-2f) {
    // The angle is in degrees. It must come out as zero for q and -q, which the negated cases in
    // the Slerp test depend on.
    const float angle = Quaternion::Angle(a, b);
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(a) << " and " << testing::PrintToString(b)
                                         << " differ by " << angle << " degrees";
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    if (Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(a) << " is not near " << testing::PrintToString(b);
}

} // namespace

TEST(QuaternionEuler, RotatesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Rows with a single angle fix the direction of turning about each axis. The rows with two
    // angles fix the order: for (90, 0, 90), z first takes right to up and x then takes up to
    // forward, whereas x first would leave right alone and end at up.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        // Order shows: x before y keeps forward pointing down; z before y turns up to left, then to forward.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
        // In a quaternion product the rightmost factor acts first, so z is on the right and y on
        // the left.
        const Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                                    Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                                    Quaternion::AngleAxis(c.euler.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z), composed));
    }
}

TEST(QuaternionEuler, EulerAnglesRoundTripInZeroTo360) {
    // Each x lies within 90 degrees of zero, on either side. Beyond that a rotation has a second,
    // equally valid triple, for example (120, 0, 0) and (60, 180, 180), and comparing the angles
    // directly would not be meaningful. The rows with 89 and 271 come within a degree of that
    // limit.
    const std::vector<Vector3> angles = {
        {10, 20, 30}, {350, 45, 270}, {0, 0, 0}, {300, 359, 1}, {45, 180, 90}, {89, 10, 10}, {271, 200, 300},
    };
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        // The all-zero row also catches a tiny negative angle wrapped to just under 360, which
        // would be far from the expected 0.
        EXPECT_TRUE(Near(back, e, 2e-3f)) << testing::PrintToString(back);
    }
    // Negative and large inputs come back wrapped into [0, 360).
    EXPECT_TRUE(Near(Quaternion::Euler(-30, -90, 400).eulerAngles(), {330, 270, 40}, 2e-3f));
}

TEST(QuaternionEuler, GimbalLockStillReproducesTheRotation) {
    // With x at 90 degrees, y and z turn about the same line and only their difference counts:
    // (90, 30, 40) is the same rotation as (90, 350, 0). The angles themselves therefore can't be
    // compared, only the rotation they rebuild.
    for (const Vector3& e : std::vector<Vector3>{{90, 30, 40}, {270, 10, 80}, {-90, 0, 15}, {89.99f, 20, 30}}) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (float c : {back.x, back.y, back.z}) {
            EXPECT_GE(c, 0.0f);
            // The upper bound is strict. Adding 360 to a tiny negative float rounds to exactly
            // 360, which must not be returned.
            EXPECT_LT(c, 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.05f));
    }
}

TEST(QuaternionLookRotation, PointsForwardAlongTheDirectionAndRoundTrips) {
    const std::vector<Vector3> forwards = {
        Vector3::forward(), Vector3::back(), Vector3::right(), {1, 2, 3}, {0, -0.3f, 5}, {-4, 0.1f, -1},
    };
    for (const Vector3& f : forwards) {
        SCOPED_TRACE(testing::PrintToString(f));
        const Quaternion q = Quaternion::LookRotation(f);
        EXPECT_TRUE(Near(q * Vector3::forward(), f.normalized()));
        const Vector3 up = q * Vector3::up();
        // The up axis has to be perpendicular to the view direction and still point upwards, which
        // means no roll. This works for the whole table because none of the directions is
        // vertical.
        EXPECT_NEAR(Vector3::Dot(up, f.normalized()), 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::forward(), q * Vector3::up()), q));
    }
    // With a roll of 10 degrees the up vector must be passed in; the direction alone would give
    // back an upright rotation.
    const Quaternion rolled = Quaternion::Euler(30, 45, 10);
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(rolled * Vector3::forward(), rolled * Vector3::up()), rolled));
}

TEST(QuaternionLookRotation, DegenerateInputs) {
    // A zero vector has no direction to look along.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Forward parallel to up: forward is still honoured.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
    EXPECT_TRUE(Near(Quaternion::LookRotation({0, -2, 0}, Vector3::up()) * Vector3::forward(), Vector3::down()));
}

TEST(QuaternionFromToRotation, TakesFromOntoTo) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Lengths don't matter, as the pair with left * 3 shows. For the two opposite pairs the cross
    // product is zero and many axes would do, so the test does not ask for a particular one.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right()}, {Vector3::up(), {1, 1, 0}}, {{1, 2, 3}, {-3, 0, 2}},
        {Vector3::forward(), Vector3::back()},  {Vector3::right(), Vector3::left() * 3}, {{0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " to " + testing::PrintToString(c.to));
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // Equal angles show that the rotation takes the shortest arc, with no extra twist about
        // the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionSlerp, EndpointsMidpointAndClamp) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(80, -40, 5);
    const float total = Quaternion::Angle(a, b);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0), a);
    EXPECT_EQ(Quaternion::Slerp(a, b, 1), b);
    // The factor is clamped to [0, 1], so -1 and 2 land on the endpoints.
    EXPECT_EQ(Quaternion::Slerp(a, b, -1), a);
    EXPECT_EQ(Quaternion::Slerp(a, b, 2), b);
    // Slerp turns at constant speed, so the angle covered is proportional to the factor.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), total / 2, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), total / 4, 1e-2f);
    // A negative factor moves away from b. Angle has no sign, so the distance is still half the
    // total.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, b, -0.5f)), total / 2, 1e-2f);
    EXPECT_EQ(Quaternion::Lerp(a, b, 2), b);
    EXPECT_EQ(Quaternion::Lerp(a, b, -1), a);

    // The short way round even when the quaternions lie in opposite hemispheres.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // SameRotation is needed because the result may be b or its negation, and operator== tells
    // those apart.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 1), b));
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), total / 2, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, negB, 0.5f)), total / 2, 0.5f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheGivenDegrees) {
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(),
                                  Quaternion::RotateTowards(Quaternion::identity(), to, 10)),
                10.0f, 1e-2f);
    // A step larger than the remaining angle stops at the target.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), to, 500), to);
    // The remaining angle is zero here, so a step fraction of 5 / 0 has to be avoided.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(QuaternionEquality, DotAboveOneMinusAMillionth) {
    struct Case {
        float degrees;
        bool equal;
    };
    // cos(half angle) > 1 - 1e-6 holds up to about 0.162 degrees.
    for (const Case& c : std::vector<Case>{{0, true}, {0.1f, true}, {0.2f, false}, {5, false}}) {
        SCOPED_TRACE(c.degrees);
        // The dot product with the identity is the cosine of half the angle. At 0.1 degrees it
        // falls short of 1 by about 3.8e-7 and passes; at 0.2 degrees by about 1.5e-6 and fails.
        // The axis is not of unit length, so AngleAxis must normalize it.
        const Quaternion q = Quaternion::AngleAxis(c.degrees, Vector3(1, 2, 3));
        EXPECT_EQ(q == Quaternion::identity(), c.equal);
        EXPECT_EQ(q != Quaternion::identity(), !c.equal);
    }
}

TEST(QuaternionAlgebra, InverseAngleAxisAndRotation) {
    const Quaternion q = Quaternion::Euler(33, -71, 12);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
    // Rotating and then applying the inverse must give back the vector.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    EXPECT_EQ(Quaternion(), Quaternion::identity());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(30, {0, 5, 0})), 30.0f, 1e-3f);
    // The static Normalize returns a new value and turns the zero quaternion into the identity;
    // the member function below changes its object in place.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
    Quaternion scaled(0, 0, 0, 4);
    scaled.Normalize();
    EXPECT_FLOAT_EQ(scaled.w, 1.0f);
}
