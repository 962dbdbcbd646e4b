/*
 * Pins the number sequence of SubtractiveRandom to known values, so that a change to seeding,
 * scaling or the number of draws per call fails a test. Generators are seeded afresh for each
 * sequence checked, because every draw moves the state on. NextDouble is compared with an integer
 * draw times a fixed factor, and Next(n) with one such sample scaled to the range below n.
 */
#include "Foundation/SubtractiveRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "Engine/Errors/Exceptions.h"

namespace Vortane {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr double kScale = 4.656612875245797e-10;

// The draws are the first three integers after seeding, before scaling to a double.
struct SeedCase {
    std::int32_t seed;
    std::array<std::int32_t, 3> draws;
};

// The level order of shipped builds depends on these exact draws.
TEST(SubtractiveRandom, FirstDrawsOfKnownSeeds) {
    // The sign of the seed drops out, as 1 and -1 show. kMin, whose absolute value does not fit in
    // 32 bits, behaves like kMax, while seed 0 differs from kMax only in the third draw.
    const std::vector<SeedCase> cases = {
        {1, {534011718, 237820880, 1002897798}},
        {-1, {534011718, 237820880, 1002897798}},
        {0, {1559595546, 1755192844, 1649316166}},
        {kMax, {1559595546, 1755192844, 1649316172}},
        {kMin, {1559595546, 1755192844, 1649316172}},
        {-kMax, {1559595546, 1755192844, 1649316172}},
        {123456789, {1091672793, 381850644, 1335622286}},
        {-987654321, {1470860952, 734427685, 1911934402}},
    };
    for (const auto& c : cases) {
        SubtractiveRandom random(c.seed);
        for (std::size_t i = 0; i < c.draws.size(); ++i) {
            EXPECT_EQ(random.NextDouble(), static_cast<double>(c.draws[i]) * kScale)
                << "seed " << c.seed << ", draw " << i;
        }
    }
}

// Dividing by 2147483647 instead would differ in the last bit here.
TEST(SubtractiveRandom, SampleIsTheDrawTimesTheReciprocal) {
    SubtractiveRandom random(1);
    // Skips 239 draws to reach the 240th, 20376260, where multiplying and dividing round
    // differently.
    for (int i = 0; i < 239; ++i) random.NextDouble();
    const double sample = random.NextDouble();
    EXPECT_EQ(sample, 20376260 * kScale);
    EXPECT_NE(sample, 20376260 / 2147483647.0);
}

TEST(SubtractiveRandom, NextScalesOneDrawPerCall) {
    SubtractiveRandom random(1);
    // The first draw of seed 1 scales to about 0.2487, so Next(10) cuts 2.487 down to 2; the
    // second, about 0.1107, gives 11 for a bound of 100.
    const std::vector<std::pair<std::int32_t, std::int32_t>> calls = {
        {10, 2}, {100, 11}, {1000, 467}, {kMax, 1657007234}, {1, 0}, {0, 0},
    };
    for (const auto& [n, expected] : calls) EXPECT_EQ(random.Next(n), expected) << "n = " << n;
}

TEST(SubtractiveRandom, NextOfOneAndZeroStillConsumeADraw) {
    SubtractiveRandom random(1);
    EXPECT_EQ(random.Next(1), 0);
    EXPECT_EQ(random.Next(0), 0);
    // This is the third draw of seed 1, so each call above took one although its result was fixed.
    EXPECT_EQ(random.NextDouble(), 1002897798 * kScale);
}

TEST(SubtractiveRandom, NegativeBoundThrowsWithoutDrawing) {
    for (const std::int32_t n : {-1, -1000, kMin}) {
        SubtractiveRandom random(1);
        try {
            random.Next(n);
            ADD_FAILURE() << "no error for n = " << n;
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "n");
        }
        // Still the first draw of seed 1: the bound is checked before the sequence advances.
        EXPECT_EQ(random.NextDouble(), 534011718 * kScale) << "n = " << n;
    }
}

TEST(SubtractiveRandom, ResultsStayInRange) {
    for (const std::int32_t seed : {0, 7, kMin, kMax}) {
        SubtractiveRandom random(seed);
        for (int i = 0; i < 20000; ++i) {
            const double d = random.NextDouble();
            ASSERT_GE(d, 0.0);
            ASSERT_LT(d, 1.0);
            // Each pass takes four draws, one for the double and one per bound.
            for (const std::int32_t n : {2, 7, kMax}) {
                const std::int32_t k = random.Next(n);
                ASSERT_GE(k, 0);
                ASSERT_LT(k, n);
            }
        }
    }
}

} // namespace
} // namespace Vortane
