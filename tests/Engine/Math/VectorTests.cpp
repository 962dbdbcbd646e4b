/*
 * Checks the vector types where their rules are easiest to break: at the exact float where
 * normalizing or equality changes its answer. Vector3 gets the fullest tables, and the same inputs
 * are reshaped for Vector2 and Vector4 so that the types can't drift apart. Note that operator==
 * on vectors is approximate, so tests that need a true zero use ExactlyEqual or compare the
 * components. The remaining tests cover interpolation, angles, the geometric helpers and index
 * checks.
 */
#include "MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// The first float above the limit, so the shortest length that still gets normalized.
const float kAboveNormalizeEpsilon = std::nextafter(1e-5f, 1.0f);
// The largest x with x * x below the equality threshold, and the next float up.
const float kEqualEdge = 9.99999884e-06f;
// This is the same float as 1e-5f. Its square is about 1e-10, and equality requires a squared
// distance strictly below the threshold.
const float kUnequalEdge = 9.99999975e-06f;

} // namespace

TEST(VectorNormalize, LengthOfOneHundredThousandthOrLessGivesZero) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // A length of exactly 1e-5 counts as zero; one float step more gives a full unit vector. The
    // last row is the ordinary case, dividing by a length of 5.
    const std::vector<Case> cases = {
        {{1e-5f, 0, 0}, Vector3::zero()},
        {{0, -1e-5f, 0}, Vector3::zero()},
        {{0, 0, 5e-6f}, Vector3::zero()},
        {{0, 0, 0}, Vector3::zero()},
        {{kAboveNormalizeEpsilon, 0, 0}, Vector3::right()},
        {{0, -kAboveNormalizeEpsilon, 0}, Vector3::down()},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        const bool zero = c.expected.sqrMagnitude() == 0.0f;
        Vector3 inPlace = c.input;
        inPlace.Normalize();
        // The property, the static function and the in-place member must agree.
        for (const Vector3& result : {c.input.normalized(), Vector3::Normalize(c.input), inPlace}) {
            if (zero) {
                // operator== would be too weak here: the input (0, 0, 5e-6) already compares equal
                // to zero, so leaving it unnormalized would go unnoticed.
                EXPECT_TRUE(Vector3::ExactlyEqual(result, Vector3::zero())) << testing::PrintToString(result);
            } else {
                EXPECT_EQ(result, c.expected);
            }
        }
    }
}

TEST(VectorNormalize, TwoAndFourComponentVectorsUseTheSameThreshold) {
    EXPECT_EQ(Vector2(1e-5f, 0).normalized(), Vector2::zero());
    EXPECT_EQ(Vector2(0, kAboveNormalizeEpsilon).normalized(), Vector2::up());
    EXPECT_EQ(Vector4(0, 0, 0, 1e-5f).normalized(), Vector4::zero());
    EXPECT_EQ(Vector4(0, 0, 0, -kAboveNormalizeEpsilon).normalized(), Vector4(0, 0, 0, -1));
    Vector2 v(0, -1e-5f);
    v.Normalize();
    // Compares the floats directly, because operator== on Vector2 allows a small distance.
    EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f);
}

TEST(VectorEquality, SquaredDistanceBelowThresholdIsEqual) {
    struct Case {
        Vector3 a;
        Vector3 b;
        bool equal;
    };
    // Floats near 100 are about 7.6e-6 apart. One step squared is about 5.8e-11 and counts as
    // equal; two steps squared are about 2.3e-10 and do not. The tolerance is absolute and does
    // not grow with the values.
    const float at100 = std::nextafter(100.0f, 200.0f);
    const float twoUlpsAt100 = std::nextafter(at100, 200.0f);
    const std::vector<Case> cases = {
        {{0, 0, 0}, {kEqualEdge, 0, 0}, true},
        {{0, 0, 0}, {kUnequalEdge, 0, 0}, false},
        {{0, 0, 0}, {0, 0, -kEqualEdge}, true},
        {{0, 0, 0}, {0, -kUnequalEdge, 0}, false},
        {{100, 0, 0}, {at100, 0, 0}, true},
        {{100, 0, 0}, {twoUlpsAt100, 0, 0}, false},
        {{1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {1, 2, 3.001f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // Adding y and z folds the third component into two dimensions, so a difference in either
        // one is kept.
        EXPECT_EQ(Vector2(c.a.x, c.a.y + c.a.z) == Vector2(c.b.x, c.b.y + c.b.z), c.equal);
        // Both sides have the same w, which adds nothing to the distance.
        EXPECT_EQ(Vector4(c.a, 7) == Vector4(c.b, 7), c.equal);
        EXPECT_EQ(Vector4(c.a, 7) != Vector4(c.b, 7), !c.equal);
    }
}

TEST(VectorEquality, ExactlyEqualComparesBits) {
    EXPECT_TRUE(Vector3::ExactlyEqual({1, 2, 3}, {1, 2, 3}));
    // 0 and -0 are equal as floats but differ in the sign bit.
    EXPECT_FALSE(Vector3::ExactlyEqual({0, 0, 0}, {-0.0f, 0, 0}));
    EXPECT_FALSE(Vector3::ExactlyEqual({0, 0, 0}, {kEqualEdge, 0, 0}));
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(kEqualEdge, 0, 0));
}

TEST(VectorLerp, FactorIsClampedUnlessUnclamped) {
    struct Case {
        float t;
        float clamped;
        float unclamped;
    };
    // The values follow 2 + 4 * t, so t = 2 gives 10 unclamped and stays at 6 when clamped. The
    // calls below reuse these numbers with signs flipped in some components.
    const std::vector<Case> cases = {
        {-1.0f, 2.0f, -2.0f}, {0.0f, 2.0f, 2.0f}, {0.25f, 3.0f, 3.0f}, {1.0f, 6.0f, 6.0f}, {2.0f, 6.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(Vector2::Lerp({2, -2}, {6, -6}, c.t), Vector2(c.clamped, -c.clamped));
        EXPECT_EQ(Vector2::LerpUnclamped({2, -2}, {6, -6}, c.t), Vector2(c.unclamped, -c.unclamped));
        EXPECT_EQ(Vector3::Lerp({2, 0, -2}, {6, 0, -6}, c.t), Vector3(c.clamped, 0, -c.clamped));
        EXPECT_EQ(Vector3::LerpUnclamped({2, 0, -2}, {6, 0, -6}, c.t), Vector3(c.unclamped, 0, -c.unclamped));
        EXPECT_EQ(Vector4::Lerp({2, 0, 0, 2}, {6, 0, 0, 6}, c.t), Vector4(c.clamped, 0, 0, c.clamped));
        EXPECT_EQ(Vector4::LerpUnclamped({2, 0, 0, 2}, {6, 0, 0, 6}, c.t), Vector4(c.unclamped, 0, 0, c.unclamped));
        EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, c.t), c.clamped);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 6, c.t), c.unclamped);
        // The color endpoints are a tenth of 2 and 6, so the expected channel is a tenth of the
        // clamped value.
        EXPECT_EQ(Color::Lerp(Color(0.2f, 0.2f, 0.2f, 0.2f), Color(0.6f, 0.6f, 0.6f, 0.6f), c.t),
                  Color(0.1f * c.clamped, 0.1f * c.clamped, 0.1f * c.clamped, 0.1f * c.clamped));
    }
}

TEST(VectorAngle, UnsignedAndSignedDegreesInTheLeftHandedFrame) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float angle;
        float signedAboutUp;
    };
    // Turning from forward to right is positive about up. For opposite vectors the cross product
    // is zero and gives no sign, and +180 is expected. A zero vector gives an angle of 0 rather
    // than NaN.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right(), 90, 90},
        {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), {1, 0, 1}, 45, 45},
        {Vector3::forward(), Vector3::back(), 180, 180},
        {Vector3::forward(), Vector3::forward() * 5, 0, 0},
        {Vector3::zero(), Vector3::right(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " to " + testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f);
        // Dropping y loses nothing, since it is 0 in all of the rows.
        EXPECT_NEAR(Vector2::Angle({c.from.x, c.from.z}, {c.to.x, c.to.z}), c.angle, 1e-3f);
    }
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
}

TEST(VectorHelpers, ProjectReflectMoveAndClamp) {
    // The axis need not be of unit length: the dot product 8 over the squared length 4 gives 2,
    // times (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));

    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // A step longer than the distance ends on the target, while a negative step moves directly
    // away from it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 30), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, -3), Vector3(-3, 0, 0));

    // Length 10 is halved to 5 with the direction kept; the vector of length 1 below is left as it
    // is.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5), Vector3(0, 0.6f, 0.8f));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4).xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3(Vector2(1, 2), 3).xy(), Vector2(1, 2));
}

TEST(VectorIndex, OutOfRangeThrows) {
    Vector3 v(1, 2, 3);
    // Indexing returns a reference, so elements can be written through it.
    v[2] = 9;
    EXPECT_FLOAT_EQ(v[2], 9.0f);
    EXPECT_THROW(v[3], IndexOutOfRangeException);
    EXPECT_THROW(v[-1], IndexOutOfRangeException);
    EXPECT_THROW(Vector2()[2], IndexOutOfRangeException);
    EXPECT_THROW(Vector4()[4], IndexOutOfRangeException);
}
