#pragma once
// Small meshes and checks shared by the slicing tests.
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Math/Math.h"
#include "MeshSlicing/CutterMesh.h"

namespace mesh_fixtures {

using engine::BoneWeight;
using engine::Vector2;
using engine::Vector3;
using MeshCutter::CutterMesh;

/// An indexed mesh under construction.
struct Builder {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<int>> subMeshes{{}};

    int Add(Vector3 p, Vector3 n, Vector2 uv = {}) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c, std::size_t submesh = 0) {
        if (subMeshes.size() <= submesh) subMeshes.resize(submesh + 1);
        subMeshes[submesh].insert(subMeshes[submesh].end(), {a, b, c});
    }
    CutterMesh Build() const { return CutterMesh(vertices, normals, uvs, weights, subMeshes); }
};

/// The unit cube centred at the origin: 8 shared corners, 12 triangles wound outward, normals pointing
/// away from the centre.
inline CutterMesh Cube(float half = 0.5f) {
    Builder b;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
        b.Add(p, p.normalized(), Vector2(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1)));
    }
    // Faces as corner quads (a, b, c, d) counter-clockwise seen from outside in a y-up, z-forward frame
    // where a triangle (a, b, c) faces Cross(b - a, c - a).
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        b.Triangle(f[0], f[1], f[2]);
        b.Triangle(f[0], f[2], f[3]);
    }
    return b.Build();
}

/// A closed latitude-longitude sphere of radius 1 (fans at the poles), then mapped by `m` (affine), so
/// it stays convex. Normals point away from the mapped centre.
inline CutterMesh Sphere(int rings, int segments, const engine::Matrix4x4& m = engine::Matrix4x4::identity()) {
    Builder b;
    const Vector3 centre = m.MultiplyPoint3x4(Vector3::zero());
    auto add = [&](Vector3 p, Vector2 uv) {
        const Vector3 q = m.MultiplyPoint3x4(p);
        return b.Add(q, (q - centre).normalized(), uv);
    };
    const int north = add({0, 1, 0}, {0.5f, 1});
    std::vector<std::vector<int>> ring;
    for (int r = 1; r < rings; ++r) {
        const float theta = engine::Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        std::vector<int> row;
        for (int s = 0; s < segments; ++s) {
            const float phi = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            row.push_back(add({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)},
                              {static_cast<float>(s) / static_cast<float>(segments),
                               1.0f - static_cast<float>(r) / static_cast<float>(rings)}));
        }
        ring.push_back(row);
    }
    const int south = add({0, -1, 0}, {0.5f, 0});
    // Outward winding for this parameterisation is (a, next, below) as seen from outside.
    for (int s = 0; s < segments; ++s) {
        const int n = (s + 1) % segments;
        b.Triangle(north, ring.front()[static_cast<std::size_t>(n)], ring.front()[static_cast<std::size_t>(s)]);
        b.Triangle(south, ring.back()[static_cast<std::size_t>(s)], ring.back()[static_cast<std::size_t>(n)]);
    }
    for (std::size_t r = 0; r + 1 < ring.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            const auto cs = static_cast<std::size_t>(s), cn = static_cast<std::size_t>((s + 1) % segments);
            b.Triangle(ring[r][cs], ring[r][cn], ring[r + 1][cn]);
            b.Triangle(ring[r][cs], ring[r + 1][cn], ring[r + 1][cs]);
        }
    return b.Build();
}

/// Same bits in every component.
inline bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool Same(Vector3 a, Vector3 b) { return Vector3::ExactlyEqual(a, b); }
inline bool Same(Vector2 a, Vector2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
inline bool Same(const BoneWeight& a, const BoneWeight& b) {
    return a.boneIndex0 == b.boneIndex0 && a.boneIndex1 == b.boneIndex1 && a.boneIndex2 == b.boneIndex2 &&
           a.boneIndex3 == b.boneIndex3 && Same(a.weight0, b.weight0) && Same(a.weight1, b.weight1) &&
           Same(a.weight2, b.weight2) && Same(a.weight3, b.weight3);
}
template <class T>
::testing::AssertionResult SameArray(const char* what, const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << what << ": " << a.size() << " vs " << b.size() << " entries";
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool same;
        if constexpr (std::is_same_v<T, int>) same = a[i] == b[i];
        else same = Same(a[i], b[i]);
        if (!same) return ::testing::AssertionFailure() << what << " differ at " << i;
    }
    return ::testing::AssertionSuccess();
}

/// Bit-for-bit equality of every array and index list.
inline ::testing::AssertionResult SameMesh(const CutterMesh& a, const CutterMesh& b) {
    for (auto r : {SameArray("vertices", a.Vertices, b.Vertices), SameArray("normals", a.Normals, b.Normals),
                   SameArray("uvs", a.UVs, b.UVs), SameArray("bone weights", a.BoneWeights, b.BoneWeights),
                   SameArray("triangles", a.Triangles, b.Triangles)})
        if (!r) return r;
    if (a.SubMeshCount() != b.SubMeshCount())
        return ::testing::AssertionFailure() << "sub-mesh counts " << a.SubMeshCount() << " vs " << b.SubMeshCount();
    for (int k = 0; k < a.SubMeshCount(); ++k)
        if (auto r = SameArray(("sub-mesh " + std::to_string(k)).c_str(), a.GetIndices(k), b.GetIndices(k)); !r) return r;
    return ::testing::AssertionSuccess();
}

/// Signed volume enclosed by the triangles (outward winding gives a positive volume), in double.
inline double Volume(const CutterMesh& m) {
    double v = 0;
    for (int k = 0; k < m.SubMeshCount(); ++k) {
        const auto& idx = m.GetIndices(k);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vector3 a = m.Vertices[static_cast<std::size_t>(idx[i])];
            const Vector3 b = m.Vertices[static_cast<std::size_t>(idx[i + 1])];
            const Vector3 c = m.Vertices[static_cast<std::size_t>(idx[i + 2])];
            v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                  double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
        }
    }
    return v;
}

/// Area of triangle i of an index list, in double.
inline double Area(const std::vector<Vector3>& vertices, const std::vector<int>& idx, std::size_t i) {
    const Vector3 a = vertices[static_cast<std::size_t>(idx[i])], b = vertices[static_cast<std::size_t>(idx[i + 1])],
                  c = vertices[static_cast<std::size_t>(idx[i + 2])];
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

/// Number of edges (by exact corner positions, either direction) of the triangles with area that are
/// not used by exactly two such triangles; 0 for a closed surface.
inline int OpenEdges(const CutterMesh& m) {
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
    auto key = [](Vector3 v) {
        return Key{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
    };
    std::map<std::pair<Key, Key>, int> uses;
    for (int k = 0; k < m.SubMeshCount(); ++k) {
        const auto& idx = m.GetIndices(k);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            Key c[3];
            for (int j = 0; j < 3; ++j) c[j] = key(m.Vertices[static_cast<std::size_t>(idx[i + static_cast<std::size_t>(j)])]);
            if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue; // no area
            for (int j = 0; j < 3; ++j) {
                Key a = c[j], b = c[(j + 1) % 3];
                if (b < a) std::swap(a, b);
                ++uses[{a, b}];
            }
        }
    }
    int open = 0;
    for (const auto& [edge, n] : uses)
        if (n != 2) ++open;
    return open;
}

} // namespace mesh_fixtures
