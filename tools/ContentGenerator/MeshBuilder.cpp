/*
 * Builds flat-shaded triangle meshes out of simple solids. The shape functions lay out shared
 * corners and polygons of corner indices, then OrientOutward compares each polygon's normal with a
 * direction leading out of the solid and reverses those that disagree. MeshData::Add finally
 * copies the polygons into per-face vertices and triangles. Winding has to be settled before Add,
 * because the stored normals are derived from it.
 */
#include "tools/ContentGenerator/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {
// Sums a term for each edge, including the closing one from the last corner to the first, so the
// result does not hinge on three chosen corners that might lie on one line.
Vector3 FaceNormal(const Solid& s, const std::vector<int>& face) {
    Vector3 n = Vector3::zero();
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Vector3 a = s.corners[face[i]];
        const Vector3 b = s.corners[face[(i + 1) % face.size()]];
        // Newell's method for the engine's winding rule (a, b, c) faces Cross(b - a, c - a).
        n = n + Vector3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n.normalized();
}
} // namespace

Solid Solid::Box(Vector3 size) {
    Solid s;
    const Vector3 h = size * 0.5f;
    // The bits of i pick the signs: 1 for +x, 2 for +y, 4 for +z, so corner 5 is (h.x, -h.y, h.z).
    // The face lists below rely on this numbering.
    for (int i = 0; i < 8; ++i) s.corners.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    s.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    s.OrientOutward();
    return s;
}

Solid Solid::Prism(int sides, float bottom, float top, float height) {
    return Lathe(sides, {Vector2(bottom, 0.0f), Vector2(top, height)});
}

Solid Solid::Lathe(int sides, const std::vector<Vector2>& rings) {
    Solid s;
    const int count = static_cast<int>(rings.size());
    for (int r = 0; r < count; ++r)
        for (int i = 0; i < sides; ++i) {
            // The half step centres a flat side on +z: with 8 sides, corners 7 and 0 lie at -22.5
            // and +22.5 degrees.
            const float a = 2.0f * engine::Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
            s.corners.emplace_back(std::sin(a) * rings[r].x, rings[r].y, std::cos(a) * rings[r].x);
        }
    for (int r = 0; r + 1 < count; ++r)
        for (int i = 0; i < sides; ++i) {
            const int j = (i + 1) % sides;
            s.faces.push_back({r * sides + i, r * sides + j, (r + 1) * sides + j, (r + 1) * sides + i});
        }
    std::vector<int> bottom, top;
    for (int i = 0; i < sides; ++i) {
        bottom.push_back(i);
        top.push_back((count - 1) * sides + i);
    }
    // Both caps run round the axis in the same direction, so one of them faces inward until
    // OrientOutward reverses it.
    s.faces.push_back(bottom);
    s.faces.push_back(top);
    s.OrientOutward(true);
    return s;
}

Solid Solid::Ball(int rings, int segments, Vector3 radii) {
    Solid s;
    s.corners.emplace_back(0.0f, radii.y, 0.0f);
    for (int r = 1; r < rings; ++r) {
        const float theta = engine::Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int i = 0; i < segments; ++i) {
            const float phi = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            s.corners.emplace_back(std::sin(theta) * std::sin(phi) * radii.x, std::cos(theta) * radii.y,
                                   std::sin(theta) * std::cos(phi) * radii.z);
        }
    }
    const int south = static_cast<int>(s.corners.size());
    s.corners.emplace_back(0.0f, -radii.y, 0.0f);
    // Index 0 is the north pole, so ring 1 starts at 1. The modulo closes the seam: with 8
    // segments, at(2, 8) is 9, the same corner as at(2, 0).
    auto at = [segments](int ring, int i) { return 1 + (ring - 1) * segments + (i % segments); };
    for (int i = 0; i < segments; ++i) s.faces.push_back({0, at(1, i), at(1, i + 1)});
    for (int r = 1; r + 1 < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            // Two triangles per band cell: a quad of a ball is not planar.
            s.faces.push_back({at(r, i), at(r + 1, i), at(r + 1, i + 1)});
            s.faces.push_back({at(r, i), at(r + 1, i + 1), at(r, i + 1)});
        }
    for (int i = 0; i < segments; ++i) s.faces.push_back({south, at(rings - 1, i + 1), at(rings - 1, i)});
    s.OrientOutward();
    return s;
}

Solid Solid::Transformed(const Matrix4x4& m) const {
    Solid s = *this;
    for (auto& c : s.corners) c = m.MultiplyPoint3x4(c);
    // A mirroring matrix flips the sense of every winding, so the faces are reversed to keep
    // pointing outward.
    if (m.determinant() < 0.0f)
        for (auto& f : s.faces) std::reverse(f.begin(), f.end());
    return s;
}

void Solid::OrientOutward(bool aroundY) {
    Vector3 centre = Vector3::zero();
    for (auto& c : corners) centre = centre + c;
    centre = centre / static_cast<float>(corners.size());
    for (auto& f : faces) {
        Vector3 faceCentre = Vector3::zero();
        for (int i : f) faceCentre = faceCentre + corners[i];
        faceCentre = faceCentre / static_cast<float>(f.size());
        const Vector3 n = FaceNormal(*this, f);
        // A solid of revolution need not be convex: its sides face away from the axis.
        const bool side = aroundY && std::abs(n.y) < 0.99f;
        // A cap's centre lies on the axis, where a radial direction would vanish, so caps are
        // tested against the centroid: the barrel's bottom at y = 0 is below its centroid at 0.5,
        // giving a downward direction.
        const Vector3 inside = side ? Vector3(0.0f, faceCentre.y, 0.0f) : centre;
        const Vector3 away = side ? Vector3(faceCentre.x, 0.0f, faceCentre.z) : faceCentre - inside;
        if (Vector3::Dot(n, away) < 0.0f) std::reverse(f.begin(), f.end());
    }
}

void MeshData::Add(const Solid& solid, int subMesh, int bone) {
    if (static_cast<int>(subMeshes.size()) <= subMesh) subMeshes.resize(subMesh + 1);
    for (const auto& face : solid.faces) {
        const Vector3 n = FaceNormal(solid, face);
        // Planar texture coordinates on the face's two other axes.
        const Vector3 a(std::abs(n.x), std::abs(n.y), std::abs(n.z));
        const int base = static_cast<int>(positions.size());
        for (int corner : face) {
            const Vector3 p = solid.corners[corner];
            positions.push_back(p);
            normals.push_back(n);
            // Coordinates are plain model units: the top of a 4 by 4 stage tile runs from -2 to 2
            // in u and v.
            if (a.x >= a.y && a.x >= a.z) uvs.emplace_back(p.z, p.y);
            else if (a.y >= a.z) uvs.emplace_back(p.x, p.z);
            else uvs.emplace_back(p.x, p.y);
            // Joints stay parallel to positions only if every solid of a skinned mesh is added
            // with a bone.
            if (bone >= 0) joints.push_back(bone);
        }
        // Fans out from the face's first vertex, which needs a convex face: a quad with base 8
        // gives (8, 9, 10) and (8, 10, 11).
        for (std::size_t i = 1; i + 1 < face.size(); ++i)
            subMeshes[subMesh].insert(subMeshes[subMesh].end(),
                                      {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
    }
}

} // namespace content
