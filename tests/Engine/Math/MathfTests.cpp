/*
 * Pins down the scalar helpers in Mathf and the equality and arithmetic of Color and BoneWeight.
 * Most checks compare one call with a value worked out by hand; tables of cases run through a loop
 * whose SCOPED_TRACE names the failing row. The SmoothDamp test differs in that it feeds each
 * result and the velocity back in, as a frame loop would.
 */
#include "MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

TEST(Mathf, ApproximatelyUsesRelativeTolerance) {
    struct Case {
        float a;
        float b;
        bool equal;
    };
    // The tolerance is about a millionth of the larger value: at 1000 that is 0.001, so a gap of
    // 0.0005 passes and 0.01 fails. Near zero a relative tolerance shrinks to nothing, so a tiny
    // absolute one has to take over, which accepts 1e-44 but not 1e-40.
    const std::vector<Case> cases = {
        {1.0f, 1.0f + 5e-7f, true},  {1.0f, 1.0f + 2e-6f, false}, {1000.0f, 1000.0005f, true},
        {1000.0f, 1000.01f, false},  {0.0f, 0.0f, true},          {0.0f, 1e-44f, true},
        {0.0f, 1e-40f, false},       {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal);
    }
    EXPECT_FLOAT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

TEST(Mathf, WrappingAndAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3), 1.5f);
    // Negative input wraps upwards into [0, 3), unlike fmod, which would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
    // The pattern has period 6, so 7 is the same as 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(7, 3), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    // 540 wraps to 180, and a half turn is reported as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
    // The result is the start plus part of the shortest difference and is not wrapped: 350 + 20 *
    // 0.5 = 360. The factor is clamped, so 2 gives 350 + 20.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2), 370.0f);
}

TEST(Mathf, ClampLerpMoveAndRounding) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 3), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(std::nanf("")), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 6, 3), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 6, 10), 1.0f);
    // An empty range yields 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 10), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 30), -10.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(-0.5f), -1.0f);

    struct Case {
        float value;
        int rounded;
        int floor;
        int ceil;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. The negative rows tell
    // floor from truncation.
    for (const Case& c : std::vector<Case>{{2.5f, 2, 2, 3}, {3.5f, 4, 3, 4}, {-2.5f, -2, -3, -2}, {1.4f, 1, 1, 2},
                                           {-1.6f, -2, -2, -1}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded);
        EXPECT_FLOAT_EQ(Mathf::Round(c.value), static_cast<float>(c.rounded));
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
    }
}

TEST(MathfSmoothDamp, ReachesTargetWithoutOvershootAndRespectsMaxSpeed) {
    float value = 0;
    float velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 300; ++frame) {
        // SmoothDamp updates velocity by reference, so the same variable must be passed on each
        // frame.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        EXPECT_LE(value, 10.0f);
        EXPECT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    float slowVelocity = 0;
    float slow = 0;
    // Sixty frames of 1/60 s at a top speed of 5 can cover at most 5 units of the 100.
    for (int frame = 0; frame < 60; ++frame) slow = Mathf::SmoothDamp(slow, 100, slowVelocity, 0.1f, 5, 1.0f / 60.0f);
    EXPECT_LE(slow, 5.0f + 1e-3f);

    // A paused frame at rest on the target keeps a usable velocity.
    float restVelocity = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(10, 10, restVelocity, 0.3f, Mathf::Infinity, 0), 10.0f);
    // A velocity computed as 0 / 0 would be NaN, which fails this comparison.
    EXPECT_FLOAT_EQ(restVelocity, 0.0f);
}

TEST(Color, DefaultsAndOperators) {
    EXPECT_EQ(Color(), Color::black());
    EXPECT_FLOAT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Sums are not clamped, so the two opaque alphas add up to 2.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color::gray() * Color(1, 0, 0.5f, 0.5f), Color(0.5f, 0, 0.25f, 0.5f));
    EXPECT_NE(Color::clear(), Color::black());
}

TEST(BoneWeight, EqualityIsExact) {
    const BoneWeight a{1, 2, 3, 4, 0.4f, 0.3f, 0.2f, 0.1f};
    BoneWeight b = a;
    EXPECT_EQ(a, b);
    // One float step is enough to make two weights differ, so no tolerance is applied.
    b.weight3 = std::nextafter(0.1f, 1.0f);
    EXPECT_NE(a, b);
    b = a;
    b.boneIndex2 = 7;
    EXPECT_NE(a, b);
}
