/*
 * Checks the global random generator, whose state is shared, so each test seeds it first and gets
 * the same draws on every run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Random.h"

using engine::Random;

namespace {
std::vector<float> Draws(int count) {
    std::vector<float> draws;
    for (int i = 0; i < count; ++i) draws.push_back(Random::value());
    return draws;
}
} // namespace

TEST(GlobalRandom, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
    Random::InitState(1234);
    const auto first = Draws(32);
    Random::InitState(1234);
    EXPECT_EQ(Draws(32), first);
    Random::InitState(4321);
    EXPECT_NE(Draws(32), first);
}

TEST(GlobalRandom, DrawsStayInsideTheirRangeAndSpreadOverIt) {
    Random::InitState(7);
    // Both start at the opposite end, so the first draw replaces them.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        low = std::min(low, u);
        high = std::max(high, u);
        const float r = Random::Range(10.0f, 15.0f);
        ASSERT_GE(r, 10.0f);
        ASSERT_LE(r, 15.0f);
    }
    // With 10000 even draws, about 100 fall below 0.01, so a miss means a skewed spread.
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}
