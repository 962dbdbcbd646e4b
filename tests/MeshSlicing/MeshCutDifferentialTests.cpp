// MeshCut against the plain loops of ReferenceMeshCut.h: the same outputs, bit for bit, over many random
// meshes and planes, including the cases where chaining by approximate equality and the exact
// used-vertex test disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>

#include "Engine/Core/Log.h"
#include "MeshFixtures.h"
#include "MeshSlicing/MeshCut.h"
#include "Reference/ReferenceMeshCut.h"

namespace MeshCutter {
namespace {

using engine::BoneWeight;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using mesh_fixtures::Builder;

class Random {
public:
    explicit Random(unsigned seed) : _engine(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_engine); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_engine); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(_engine); }
    Vector3 InBox(float h) { return {Uniform(-h, h), Uniform(-h, h), Uniform(-h, h)}; }
    Vector3 Direction() {
        for (;;) {
            const Vector3 v = InBox(1);
            if (v.sqrMagnitude() > 0.01f && v.sqrMagnitude() <= 1) return v;
        }
    }
    Matrix4x4 Affine() {
        return Matrix4x4::TRS(InBox(2), Quaternion::Euler(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)),
                              Vector3(Uniform(0.3f, 3), Uniform(0.3f, 3), Uniform(0.3f, 3)));
    }
    std::mt19937& engine() { return _engine; }

private:
    std::mt19937 _engine;
};

// Weights from a few dyadic values so that sums stay exact and ties happen.
void AddBoneWeights(Builder& b, Random& random) {
    const float values[] = {0, 0.125f, 0.25f, 0.5f};
    b.weights.clear();
    for (std::size_t v = 0; v < b.vertices.size(); ++v)
        b.weights.push_back(BoneWeight{random.Int(0, 6), random.Int(0, 6), random.Int(0, 6), random.Int(0, 6),
                                       values[random.Int(0, 3)], values[random.Int(0, 3)], values[random.Int(0, 3)],
                                       values[random.Int(0, 3)]});
}

Builder FromMesh(const CutterMesh& m) {
    Builder b;
    b.vertices = m.Vertices;
    b.normals = m.Normals;
    b.uvs = m.UVs;
    b.subMeshes.clear();
    for (int k = 0; k < m.SubMeshCount(); ++k) b.subMeshes.push_back(m.GetIndices(k));
    return b;
}

// Every triangle its own three vertices, each copy nudged a little so that shared corners become only
// approximately equal; some triangles flipped, their order shuffled.
Builder Soup(const Builder& in, Random& random, float jitter) {
    Builder out;
    out.subMeshes.assign(in.subMeshes.size(), {});
    for (std::size_t k = 0; k < in.subMeshes.size(); ++k) {
        const auto& idx = in.subMeshes[k];
        std::vector<std::array<int, 3>> tris;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) tris.push_back({idx[i], idx[i + 1], idx[i + 2]});
        std::shuffle(tris.begin(), tris.end(), random.engine());
        for (auto t : tris) {
            if (random.Chance(0.2)) std::swap(t[1], t[2]);
            int c[3];
            for (int j = 0; j < 3; ++j) {
                const auto v = static_cast<std::size_t>(t[static_cast<std::size_t>(j)]);
                const Vector3 p = in.vertices[v] + (random.Chance(0.5) ? random.InBox(jitter) : Vector3());
                c[j] = out.Add(p, in.normals[v], in.uvs[v]);
            }
            out.Triangle(c[0], c[1], c[2], k);
        }
    }
    return out;
}

// A box of integer grid points, so that planes through grid points meet many corners exactly.
Builder GridBox(int n) {
    Builder b;
    auto face = [&](Vector3 origin, Vector3 u, Vector3 v, Vector3 normal) {
        std::vector<int> ids;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                ids.push_back(b.Add(origin + u * static_cast<float>(i) + v * static_cast<float>(j), normal,
                                    Vector2(static_cast<float>(i) / n, static_cast<float>(j) / n)));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int a = ids[static_cast<std::size_t>(i * (n + 1) + j)], c = ids[static_cast<std::size_t>((i + 1) * (n + 1) + j)];
                const int d = ids[static_cast<std::size_t>(i * (n + 1) + j + 1)], e = ids[static_cast<std::size_t>((i + 1) * (n + 1) + j + 1)];
                b.Triangle(a, c, e);
                b.Triangle(a, e, d);
            }
    };
    const float h = static_cast<float>(n) / 2;
    face({-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    face({-h, -h, h}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    face({-h, -h, -h}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0});
    face({h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    face({-h, -h, -h}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0});
    face({-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    return b;
}

// Triangles over a small pool of points: duplicates, slivers, corners shared every which way.
Builder PoolSoup(Random& random) {
    Builder b;
    std::vector<Vector3> pool;
    for (int i = 0, n = random.Int(3, 12); i < n; ++i) pool.push_back(random.InBox(1));
    for (int t = 0, n = random.Int(1, 60); t < n; ++t) {
        int c[3];
        for (int& corner : c) {
            Vector3 p = pool[static_cast<std::size_t>(random.Int(0, static_cast<int>(pool.size()) - 1))];
            if (random.Chance(0.3)) p += random.InBox(2e-6f);
            corner = b.Add(p, random.Direction(), Vector2(random.Uniform(0, 1), random.Uniform(0, 1)));
        }
        b.Triangle(c[0], c[1], c[2], static_cast<std::size_t>(random.Int(0, 2)));
    }
    return b;
}

CutterPlane RandomPlane(Random& random, const Builder& b) {
    if (random.Chance(0.3) && !b.vertices.empty()) {
        // Through a vertex, along an axis or a diagonal: corners land exactly on the plane.
        const Vector3 p = b.vertices[static_cast<std::size_t>(random.Int(0, static_cast<int>(b.vertices.size()) - 1))];
        const Vector3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, -1, 1}, {-1, 0, 0}};
        return CutterPlane(p, normals[random.Int(0, 5)]);
    }
    return CutterPlane(random.InBox(1), random.Direction());
}

Builder RandomMesh(Random& random) {
    Builder b;
    switch (random.Int(0, 4)) {
    case 0: b = FromMesh(mesh_fixtures::Sphere(random.Int(2, 10), random.Int(3, 14), random.Affine())); break;
    case 1: b = GridBox(random.Int(1, 4)); break;
    case 2: b = Soup(FromMesh(mesh_fixtures::Sphere(random.Int(2, 8), random.Int(3, 10))), random, 3e-6f); break;
    case 3: b = Soup(GridBox(random.Int(1, 3)), random, random.Chance(0.5) ? 0.0f : 2e-6f); break;
    default: b = PoolSoup(random); break;
    }
    if (b.subMeshes.size() == 1 && random.Chance(0.3)) {
        // Spread the triangles over three sub-meshes.
        std::vector<std::vector<int>> parts(3);
        const auto& all = b.subMeshes[0];
        for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
            auto& part = parts[static_cast<std::size_t>(random.Int(0, 2))];
            part.insert(part.end(), all.begin() + static_cast<std::ptrdiff_t>(i), all.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
        b.subMeshes = parts;
    }
    if (random.Chance(0.4)) AddBoneWeights(b, random);
    if (random.Chance(0.06) && !b.vertices.empty()) {
        // A few corners where no real mesh has them: crossings through them must still agree bit for bit,
        // four at a time as well as one by one. (No NaN given: which of two NaNs an operation passes on
        // depends on how the compiler orders its operands, so NaN bits may differ between builds.)
        const float inf = std::numeric_limits<float>::infinity();
        const float odd[] = {inf, -inf, 1e19f, -3e18f, 1e-30f};
        for (int n = random.Int(1, 3); n > 0; --n) {
            Vector3& v = b.vertices[static_cast<std::size_t>(random.Int(0, static_cast<int>(b.vertices.size()) - 1))];
            (random.Chance(0.5) ? v.x : random.Chance(0.5) ? v.y : v.z) = odd[random.Int(0, 4)];
        }
    }
    return b;
}

enum class Outcome { Error, Nothing, Halves };

template <class F>
Outcome RunCut(F&& cut, std::optional<std::array<CutterMesh, 2>>& out) {
    try {
        out = cut();
    } catch (const std::exception&) {
        return Outcome::Error;
    }
    return out ? Outcome::Halves : Outcome::Nothing;
}

TEST(MeshCutDifferential, RandomMeshesAndPlanesMatchThePlainLoops) {
    engine::LogCapture quiet;
    Random random(20240611);
    int outcomes[3] = {0, 0, 0};
    for (int round = 0; round < 2500; ++round) {
        Builder b = RandomMesh(random);
        if (random.Chance(0.03) && !b.subMeshes[0].empty()) b.subMeshes[0].pop_back();
        if (random.Chance(0.03) && !b.subMeshes[0].empty()) b.subMeshes[0][0] = static_cast<int>(b.vertices.size());
        const CutterMesh mesh = b.Build();
        const CutterPlane plane = RandomPlane(random, b);

        std::optional<std::array<CutterMesh, 2>> fast, plain;
        const Outcome a = RunCut([&] { return MeshCut::Cut(mesh, plane); }, fast);
        const Outcome e = RunCut([&] { return reference_cut::Cut(mesh, plane); }, plain);
        ASSERT_EQ(a, e) << "round " << round;
        ++outcomes[static_cast<int>(a)];
        if (a != Outcome::Halves) continue;
        for (std::size_t s = 0; s < 2; ++s) ASSERT_TRUE(mesh_fixtures::SameMesh((*fast)[s], (*plain)[s])) << "round " << round << " half " << s;
    }
    // The mix must reach every outcome, or the comparison proves less than it claims.
    EXPECT_GT(outcomes[0], 50);
    EXPECT_GT(outcomes[1], 50);
    EXPECT_GT(outcomes[2], 1500);
}

// Chaining alone, over segment sets built to stress it: ends drawn from a few points, some nudged by
// less than the approximate-equality radius, some copied bit for bit, segments in any order and
// direction, zero-length ones, outlines small and far spread, and outlines that start at the last point
// and fail.
TEST(MeshCutDifferential, CappingOfRandomSegmentsMatchesThePlainLoops) {
    Random random(77);
    int failures = 0, outlines = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool weights = random.Chance(0.5);
        Builder victimBuilder;
        victimBuilder.Add({}, {});
        if (weights) AddBoneWeights(victimBuilder, random);
        const CutterMesh victim = victimBuilder.Build();
        const CutterPlane blade(random.InBox(1), random.Direction());

        std::vector<Vector3> pool;
        // Now and then an outline spread over thousands of units, wider than the index's packed grid keys.
        const float extent = random.Chance(0.2) ? 2000.0f : 1.0f;
        for (int i = 0, n = random.Int(2, 40); i < n; ++i) pool.push_back(random.InBox(extent));
        std::vector<Vector3> points;
        std::vector<BoneWeight> pointWeights;
        for (int s = 0, n = random.Int(1, 60); s < n; ++s)
            for (int end = 0; end < 2; ++end) {
                Vector3 p = pool[static_cast<std::size_t>(random.Int(0, static_cast<int>(pool.size()) - 1))];
                const int kind = random.Int(0, 9);
                if (kind == 0) p += random.InBox(4e-6f);        // approximately, not exactly, equal
                else if (kind == 1) p += random.InBox(1e-4f);   // near, but not equal
                points.push_back(p);
                pointWeights.push_back(BoneWeight{random.Int(0, 5), random.Int(0, 5), 0, 0, 0.5f, 0.25f, 0.125f, 0});
            }

        MeshCut::MeshCutData fast(victim, blade);
        fast.NewVertices = points;
        if (weights) fast.NewBoneWeights = pointWeights;
        fast.LeftSide.SubIndices.resize(1);
        fast.RightSide.SubIndices.resize(1);
        reference_cut::Data plain(victim, blade);
        plain.newVertices = points;
        if (weights) plain.newBoneWeights = pointWeights;
        plain.left.subIndices.resize(1);
        plain.right.subIndices.resize(1);

        bool fastFailed = false, plainFailed = false;
        try {
            MeshCut::Capping(fast);
        } catch (const std::out_of_range&) {
            fastFailed = true;
        }
        try {
            reference_cut::Capping(plain);
        } catch (const std::out_of_range&) {
            plainFailed = true;
        }
        ASSERT_EQ(fastFailed, plainFailed) << "round " << round;
        if (fastFailed) {
            ++failures;
            continue;
        }
        ++outlines;
        ASSERT_TRUE(mesh_fixtures::SameArray("left vertices", fast.LeftSide.Vertices, plain.left.vertices)) << round;
        ASSERT_TRUE(mesh_fixtures::SameArray("left uvs", fast.LeftSide.UVs, plain.left.uvs)) << round;
        ASSERT_TRUE(mesh_fixtures::SameArray("left normals", fast.LeftSide.Normals, plain.left.normals)) << round;
        ASSERT_TRUE(mesh_fixtures::SameArray("left weights", fast.LeftSide.BoneWeights, plain.left.boneWeights)) << round;
        ASSERT_TRUE(mesh_fixtures::SameArray("right vertices", fast.RightSide.Vertices, plain.right.vertices)) << round;
        ASSERT_TRUE(mesh_fixtures::SameArray("right weights", fast.RightSide.BoneWeights, plain.right.boneWeights)) << round;
        ASSERT_EQ(fast.RightSide.SubIndices, plain.right.subIndices) << round;
        ASSERT_EQ(fast.LeftSide.Triangles, plain.left.triangles) << round;
    }
    EXPECT_GT(failures, 100);
    EXPECT_GT(outlines, 1000);
}

} // namespace
} // namespace MeshCutter
