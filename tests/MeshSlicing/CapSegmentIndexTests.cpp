// The cap index against a plain scan over every pair of points: the same segments per point, in order,
// with the same end flags, and one class exactly for the points with the same bits. The index takes
// few points sorted along one axis and many, or crowded ones, by its grid; the cases reach both.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MeshSlicing/CapSegmentIndex.h"

namespace MeshCutter {
namespace {

using engine::Vector3;

struct Expected {
    int segment;
    bool startMatches, endMatches;
};

void ExpectMatchesPlainScan(const std::vector<Vector3>& points, const std::string& name) {
    const CapSegmentIndex index(points);
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<Expected> expected;
        for (std::size_t m = 0; m < count / 2; ++m) {
            const bool start = points[2 * m] == points[i], end = points[2 * m + 1] == points[i];
            if (start || end) expected.push_back({static_cast<int>(m), start, end});
        }
        const auto [begin, last] = index.NearPoint(i);
        ASSERT_EQ(static_cast<std::size_t>(last - begin), expected.size()) << name << ": point " << i;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const CapSegmentIndex::Candidate& c = begin[k];
            ASSERT_EQ(c.segment, expected[k].segment) << name << ": point " << i;
            ASSERT_EQ(c.startMatches, expected[k].startMatches) << name << ": point " << i;
            ASSERT_EQ(c.endMatches, expected[k].endMatches) << name << ": point " << i;
            ASSERT_EQ(c.startClass, index.ExactClass(2 * static_cast<std::size_t>(c.segment))) << name;
            ASSERT_EQ(c.endClass, index.ExactClass(2 * static_cast<std::size_t>(c.segment) + 1)) << name;
        }
        ASSERT_LT(index.ExactClass(i), index.ClassCount()) << name;
        ASSERT_TRUE(Vector3::ExactlyEqual(index.ClassPoint(index.ExactClass(i)), points[i])) << name << ": point " << i;
    }
    // Same class exactly for the same bits (a scan over pairs, so only for the smaller sets).
    if (count > 1200) return;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < count; ++j)
            ASSERT_EQ(index.ExactClass(i) == index.ExactClass(j), Vector3::ExactlyEqual(points[i], points[j]))
                << name << ": points " << i << " and " << j;
}

// `segments` segments with ends drawn from `poolSize` points spread over `extent`, some nudged within
// or just beyond the equality radius, some special values.
std::vector<Vector3> RandomSegments(std::mt19937& rng, int segments, int poolSize, float extent, bool flat) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto box = [&](float h) { return Vector3(unit(rng) * h, flat ? 0.25f : unit(rng) * h, unit(rng) * h); };
    std::vector<Vector3> pool;
    for (int i = 0; i < poolSize; ++i) pool.push_back(box(extent));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    pool.push_back({0.0f, 0.25f, 1.0f});
    pool.push_back({-0.0f, 0.25f, 1.0f}); // the same value, other bits
    pool.push_back({inf, 0.25f, 0.0f});
    pool.push_back({0.5f, 0.25f, -inf});
    pool.push_back({nan, 0.25f, 0.0f});
    pool.push_back({0.0f, 0.25f, -nan});
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<Vector3> points;
    for (int s = 0; s < segments * 2; ++s) {
        Vector3 p = pool[pick(rng)];
        const int k = kind(rng);
        if (k == 0) p += Vector3(unit(rng), flat ? 0.0f : unit(rng), unit(rng)) * 4e-6f; // equal, not the same bits
        else if (k == 1) p += Vector3(unit(rng), 0.0f, unit(rng)) * 1.2e-5f;           // about the radius
        points.push_back(p);
    }
    return points;
}

TEST(CapSegmentIndex, ListsEverySegmentWithANearEndLikeAPlainScan) {
    std::mt19937 rng(4711);
    struct Case {
        const char* name;
        int segments, poolSize;
        float extent;
        bool flat;
    };
    const Case cases[] = {
        {"few points, many shared", 40, 12, 1.0f, false},
        {"few points in one plane", 200, 150, 1.0f, true},
        {"crowded: every point near every other", 300, 2, 1e-6f, false},
        {"spread far", 100, 80, 3000.0f, false},
        {"many points", 1500, 1200, 2.0f, true},
        {"many points, many shared", 1100, 90, 1.0f, false},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 3; ++round)
            ExpectMatchesPlainScan(RandomSegments(rng, c.segments, c.poolSize, c.extent, c.flat),
                                   std::string(c.name) + " #" + std::to_string(round));
    ExpectMatchesPlainScan({}, "no points");
}

} // namespace
} // namespace MeshCutter
