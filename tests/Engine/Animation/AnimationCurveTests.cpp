/*
 * Checks sampled animation data against values worked out by hand: curves with slopes at their
 * keys, then tracks of vectors and rotations that blend linearly or hold in steps. Each test
 * builds its own keys and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Animation/QuaternionKeys.h"
#include "Engine/Animation/Vector3Keys.h"

using namespace engine;

namespace {

TEST(AnimationCurve, HermiteBetweenKeysAgainstHandComputedValues) {
    // Keys (0, 0, out 1) and (2, 4, in 0): dt = 2.
    AnimationCurve curve({Keyframe{0, 0, 0, 1}, Keyframe{2, 4, 0, 0}});
    struct Case {
        // At t = 1, s is 0.5, so h10 = 0.125 and h01 = 0.5, giving 0.125 * 2 + 0.5 * 4 = 2.25. The
        // h00 and h11 terms drop out because the first value and the last slope are 0.
        float t, expected;
    };
    // s = t / 2; h00 = 2s^3-3s^2+1, h10 = s^3-2s^2+s, h01 = -2s^3+3s^2, h11 = s^3-s^2
    // value = h10 * 2 * 1 + h01 * 4.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.140625f * 2 + 0.15625f * 4}, Case{1.0f, 0.125f * 2 + 0.5f * 4},
                         Case{1.5f, 0.046875f * 2 + 0.84375f * 4}, Case{2.0f, 4.0f}})
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
}

TEST(AnimationCurve, ClampedOutsideTheKeysAndZeroWithout) {
    AnimationCurve curve({Keyframe{1, 3, 5, 5}, Keyframe{2, 7, 5, 5}});
    // The slope of 5 at the keys is not carried on past them: outside the range the nearest key's
    // value holds.
    EXPECT_EQ(curve.Evaluate(-10.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 3.0f);
    EXPECT_EQ(curve.Evaluate(2.5f), 7.0f);
    // Comparisons with NaN are false, so it fits no interval; the rule is that it yields the first
    // key's value.
    EXPECT_EQ(curve.Evaluate(NAN), 3.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
    AnimationCurve curve({Keyframe{2, 10, 0, 0}, Keyframe{0, 0, 0, 0}});
    EXPECT_EQ(curve.keys().front().time, 0.0f);
    // AddKey returns the index at which the key lands: time 1 falls between 0 and 2.
    EXPECT_EQ(curve.AddKey(Keyframe{1, 5, 0, 0}), 1);
    EXPECT_NEAR(curve.Evaluate(1.0f), 5.0f, 1e-6f);
}

TEST(AnimationCurve, LinearIsAStraightLine) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    for (float t : {0.1f, 0.37f, 0.5f, 0.9f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f);
}

TEST(KeyTracks, InterpolateLinearlyOrByStepAndHoldOutside) {
    Vector3Keys keys{{0, 1}, {{0, 0, 0}, {2, 4, 6}}};
    EXPECT_EQ(keys.Sample(0.25f), Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(keys.Sample(5.0f), Vector3(2, 4, 6));
    EXPECT_EQ(keys.Sample(-1.0f), Vector3(0, 0, 0));
    keys.interpolation = KeyInterpolation::Step;
    // A step track holds the earlier key right up to the time of the next one.
    EXPECT_EQ(keys.Sample(0.99f), Vector3(0, 0, 0));

    QuaternionKeys turn{{0, 1}, {Quaternion::identity(), Quaternion::Euler(0, 90, 0)}};
    EXPECT_NEAR(Quaternion::Angle(turn.Sample(0.5f), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
}

TEST(KeyTracks, RotationsTakeTheShortWay) {
    // The same 350-degree key written with the other sign: the blend still turns 10 degrees, not 350.
    Quaternion end = Quaternion::Euler(0, -10, 0);
    // A quaternion and its negation are the same rotation. Negated, its w is about -0.996, so
    // blending from identity without first flipping the sign would go the long way round.
    end = {-end.x, -end.y, -end.z, -end.w};
    QuaternionKeys turn{{0, 1}, {Quaternion::identity(), end}};
    EXPECT_NEAR(Quaternion::Angle(turn.Sample(0.5f), Quaternion::Euler(0, -5, 0)), 0.0f, 0.01f);
}

} // namespace
