/*
 * Answers three questions about a collider placed in the world: its bounding box, its nearest
 * point to a given point, and its volume. Each query switches on the shape kind. Boxes, spheres
 * and capsules first get world-space dimensions from shared helpers, so the three answers agree on
 * size under any scale. Meshes have stored points mapped to world space again on each call, which
 * costs an allocation and a pass over the points. Nothing is kept between calls.
 */
#include "Engine/Physics/detail/ShapeDescription.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFlatThickness = 0.01f; // a flat shape weighs as if it were 1 cm thick

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Taking absolute values lets a mirroring scale still give positive extents, and the floor applies
// to each half extent separately. Size (2, 0, 4) at scale (1, 1, -1) gives (1, 0.0001, 2).
Vector3 BoxHalf(const ShapeDescription& desc, const WorldFrame& frame) {
    Vector3 half = Abs(Vector3::Scale(desc.size, frame.scale)) * 0.5f;
    return Vector3::Max(half, Vector3(kMinShapeExtent, kMinShapeExtent, kMinShapeExtent));
}

// A sphere stays a sphere under uneven scale: the largest axis wins. Radius 0.5 at scale (1, -3,
// 2) becomes 1.5.
float SphereRadius(const ShapeDescription& desc, const WorldFrame& frame) {
    Vector3 s = Abs(frame.scale);
    return std::max(std::fabs(desc.radius) * std::max({s.x, s.y, s.z}), kMinShapeExtent);
}

struct Segment {
    Vector3 a, b;
    float radius;
};

// Reduces the capsule to the segment between its cap centres plus a radius. The radius follows the
// larger of the two cross-axis scales, the height its own axis. Radius 0.5, height 2, direction 1
// at scale (1, 3, 2) gives radius 1 and half = 3 - 1 = 2. A height below the diameter clamps half
// to 0, leaving a sphere with a equal to b.
Segment CapsuleSegment(const ShapeDescription& desc, const WorldFrame& frame) {
    Vector3 s = Abs(frame.scale);
    int axis = std::clamp(desc.direction, 0, 2);
    float other = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) other = std::max(other, s[i]);
    float radius = std::max(std::fabs(desc.radius) * other, kMinShapeExtent);
    float half = std::max(std::fabs(desc.height) * s[axis] * 0.5f - radius, 0.0f);
    Vector3 dir;
    dir[axis] = 1.0f;
    Vector3 c = frame.Apply(desc.center);
    // The axis is only rotated, not scaled, because half is already in world units.
    Vector3 worldDir = frame.rotation * dir;
    return {c - worldDir * half, c + worldDir * half, radius};
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Ends coincide for a capsule shrunk to a sphere or a hull vertex paired with itself; dividing
    // by len2 would then fail.
    if (len2 <= 0.0f) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

std::vector<Vector3> WorldPoints(const std::vector<Vector3>& points, const WorldFrame& frame) {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (auto& p : points) out.push_back(frame.Apply(p));
    return out;
}

// Tests every triangle, so the cost grows with the mesh. Without a full triple of indices the
// answer is the first vertex, or p itself when there are no vertices.
Vector3 ClosestOnTriangles(Vector3 p, const std::vector<Vector3>& v, const std::vector<int>& tris) {
    Vector3 best = v.empty() ? p : v.front();
    float bestD = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector3 q = ClosestPointOnTriangle(p, v[tris[i]], v[tris[i + 1]], v[tris[i + 2]]);
        float d = (q - p).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

float HullArea(const std::vector<Vector3>& v, const std::vector<int>& tris) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        area += Vector3::Cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]).magnitude() * 0.5f;
    return area;
}

} // namespace

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Regions of the triangle's Voronoi diagram, tested in turn.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    // The dot products place p against the corners and edges. With a = (0,0,0), b = (4,0,0), c =
    // (0,4,0) and p = (1,-2,0): d1 = 4, d2 = -8, d3 = -12, d4 = -8, so vc = -128 and edge ab
    // answers a + ab * 4/16 = (1,0,0).
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float sum = va + vb + vc;
    if (!(sum != 0.0f)) return a; // degenerate triangle
    // va, vb and vc are unnormalised barycentric weights; dividing by their sum leaves the weight
    // of a implied as 1 - v - w.
    float v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

Bounds ShapeBounds(const ShapeDescription& desc, const WorldFrame& frame) {
    // This zero-size box at the frame's position is the answer for no shape and for a mesh without
    // points.
    Bounds out(frame.position, Vector3::zero());
    switch (desc.kind) {
    case ShapeDescription::Kind::None:
        break;
    case ShapeDescription::Kind::Box: {
        Vector3 half = BoxHalf(desc, frame);
        Vector3 c = frame.Apply(desc.center);
        Vector3 ext;
        // Each rotated box axis adds its absolute world components times its half extent. Half (2,
        // 1, 1) turned 90 degrees about z gives ext (1, 2, 1).
        for (int axis = 0; axis < 3; ++axis) {
            Vector3 unit;
            unit[axis] = 1.0f;
            Vector3 w = frame.rotation * unit;
            ext += Abs(w) * half[axis];
        }
        out = Bounds(c, ext * 2.0f);
        break;
    }
    case ShapeDescription::Kind::Sphere: {
        float r = SphereRadius(desc, frame);
        out = Bounds(frame.Apply(desc.center), Vector3(2 * r, 2 * r, 2 * r));
        break;
    }
    case ShapeDescription::Kind::Capsule: {
        Segment s = CapsuleSegment(desc, frame);
        out.SetMinMax(Vector3::Min(s.a, s.b), Vector3::Max(s.a, s.b));
        out.Expand(2 * s.radius);
        break;
    }
    case ShapeDescription::Kind::Mesh: {
        if (!desc.mesh || desc.mesh->points.empty()) break;
        auto points = WorldPoints(desc.mesh->points, frame);
        // Starting from a real vertex keeps the frame's position out of the box when the mesh lies
        // away from it.
        out.SetMinMax(points.front(), points.front());
        for (auto& p : points) out.Encapsulate(p);
        break;
    }
    }
    return out;
}

Vector3 ShapeClosestPoint(const ShapeDescription& desc, const WorldFrame& frame, Vector3 point) {
    switch (desc.kind) {
    case ShapeDescription::Kind::None:
        return frame.position;
    case ShapeDescription::Kind::Box: {
        Vector3 half = BoxHalf(desc, frame);
        Vector3 c = frame.Apply(desc.center);
        // Undoes the rotation only: half already includes scale, so clamping happens in world
        // units along the box's own axes.
        Vector3 local = Quaternion::Inverse(frame.rotation) * (point - c);
        Vector3 clamped = Vector3::Max(-half, Vector3::Min(half, local));
        return c + frame.rotation * clamped;
    }
    case ShapeDescription::Kind::Sphere: {
        float r = SphereRadius(desc, frame);
        Vector3 c = frame.Apply(desc.center);
        Vector3 d = point - c;
        float len = d.magnitude();
        // Past the test, len exceeds r, which is at least kMinShapeExtent, so the division never
        // meets zero.
        return len <= r ? point : c + d * (r / len);
    }
    case ShapeDescription::Kind::Capsule: {
        Segment s = CapsuleSegment(desc, frame);
        // From the nearest axis point on, the capsule is handled like a sphere centred there.
        Vector3 axis = ClosestOnSegment(point, s.a, s.b);
        Vector3 d = point - axis;
        float len = d.magnitude();
        return len <= s.radius ? point : axis + d * (s.radius / len);
    }
    case ShapeDescription::Kind::Mesh: {
        if (!desc.mesh || desc.mesh->points.empty()) return frame.position;
        if (!desc.convex) return ClosestOnTriangles(point, WorldPoints(desc.mesh->points, frame), desc.mesh->triangles);
        auto hull = WorldPoints(desc.mesh->hull, frame);
        const auto& tris = desc.mesh->hullTriangles;
        if (tris.empty()) { // a point or a line: nearest hull vertex pair
            Vector3 best = hull.front();
            // Starting j at i covers a hull of one vertex, which has no other pair.
            for (std::size_t i = 0; i < hull.size(); ++i)
                for (std::size_t j = i; j < hull.size(); ++j) {
                    Vector3 q = ClosestOnSegment(point, hull[i], hull[j]);
                    if ((q - point).sqrMagnitude() < (best - point).sqrMagnitude()) best = q;
                }
            return best;
        }
        // The average of a convex hull's vertices cannot lie outside it, so it shows which way
        // each face normal must point without relying on winding.
        Vector3 centroid;
        for (auto& p : hull) centroid += p;
        centroid /= static_cast<float>(hull.size());
        bool inside = true;
        for (std::size_t i = 0; i + 2 < tris.size() && inside; i += 3) {
            Vector3 a = hull[tris[i]];
            Vector3 n = Vector3::Cross(hull[tris[i + 1]] - a, hull[tris[i + 2]] - a);
            // A sliver triangle has no usable normal and cannot decide the side.
            if (n.sqrMagnitude() < 1e-20f) continue;
            if (Vector3::Dot(n, centroid - a) > 0) n = -n; // outward
            // n is not normalised, so scaling the tolerance by its length makes it 1e-6 world
            // units of distance.
            if (Vector3::Dot(n, point - a) > 1e-6f * n.magnitude()) inside = false;
        }
        return inside ? point : ClosestOnTriangles(point, hull, tris);
    }
    }
    return point;
}

float ShapeVolume(const ShapeDescription& desc, const WorldFrame& frame) {
    switch (desc.kind) {
    case ShapeDescription::Kind::None:
        return 0.0f;
    case ShapeDescription::Kind::Box: {
        Vector3 d = BoxHalf(desc, frame) * 2.0f;
        float solid = d.x * d.y * d.z;
        // Wins once a side gets thin. A 2 x 3 x 0 box has its last side raised to 0.0002: solid is
        // 0.0012, flat about 0.06.
        float flat = kFlatThickness * (d.x * d.y + d.y * d.z + d.x * d.z);
        return std::max(solid, flat);
    }
    case ShapeDescription::Kind::Sphere: {
        float r = SphereRadius(desc, frame);
        return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeDescription::Kind::Capsule: {
        Segment s = CapsuleSegment(desc, frame);
        float r = s.radius;
        // A cylinder along the segment plus two half-sphere caps.
        return kPi * r * r * (s.b - s.a).magnitude() + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeDescription::Kind::Mesh: {
        if (!desc.mesh) return 0.0f;
        Vector3 s = frame.scale;
        // Rotation keeps volume, so the scale product suffices. Area has no such single factor
        // under uneven scale, hence the world-space hull below. The hull is used even when
        // `convex` is false.
        float solid = desc.mesh->hullVolume * std::fabs(s.x * s.y * s.z);
        float area = HullArea(WorldPoints(desc.mesh->hull, frame), desc.mesh->hullTriangles);
        // A flat hull has both faces in its area: half of it, 1 cm thick.
        return std::max(solid, area * 0.5f * kFlatThickness);
    }
    }
    return 0.0f;
}

} // namespace engine::detail
