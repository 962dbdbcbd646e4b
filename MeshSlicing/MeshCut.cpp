#include "MeshSlicing/MeshCut.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector2.h"
#include "MeshSlicing/CapSegmentIndex.h"
#include "MeshSlicing/CutterObject.h"

namespace MeshCutter {

using engine::BoneWeight;
using engine::IndexOutOfRangeException;
using engine::Vector2;
using engine::Vector3;

namespace {

// One corner of a piece, read where it lies: in the mesh's arrays or in a crossing.
struct CornerRef {
    const Vector3* position;
    const Vector3* normal;
    const Vector2* uv;
    const BoneWeight* weight;
};

const BoneWeight kNoWeight{};

// How many vertices have every array a triangle corner is read from.
std::size_t UsableVertexCount(const CutterMesh& mesh) {
    std::size_t count = std::min({mesh.Vertices.size(), mesh.Normals.size(), mesh.UVs.size()});
    if (mesh.HasBoneWeight()) count = std::min(count, mesh.BoneWeights.size());
    return count;
}

[[noreturn]] void ThrowIndexOutside(int index, std::size_t usable) {
    throw IndexOutOfRangeException("Vertex index " + std::to_string(index) +
                                   " lies outside the mesh's arrays (usable length " + std::to_string(usable) + ").");
}

// Vertex `index` of `mesh`, checked against its arrays.
CornerRef CornerAt(const CutterMesh& mesh, int index, std::size_t usable) {
    if (index < 0 || static_cast<std::size_t>(index) >= usable) ThrowIndexOutside(index, usable);
    const auto i = static_cast<std::size_t>(index);
    return {&mesh.Vertices[i], &mesh.Normals[i], &mesh.UVs[i], mesh.HasBoneWeight() ? &mesh.BoneWeights[i] : &kNoWeight};
}

BoneWeight LerpWeights(const BoneWeight& left, const BoneWeight& right, float t) {
    BoneWeight result = left; // the bone indices stay the left corner's
    result.weight0 = engine::Mathf::Lerp(left.weight0, right.weight0, t);
    result.weight1 = engine::Mathf::Lerp(left.weight1, right.weight1, t);
    result.weight2 = engine::Mathf::Lerp(left.weight2, right.weight2, t);
    result.weight3 = engine::Mathf::Lerp(left.weight3, right.weight3, t);
    return result;
}

// blade.GetSide(point), without its root and divisions where the answer is certain: the sign of the
// unnormalised dot product in double precision, unless the offset is near Normalize's cut-off of 1e-5 or
// near overflow, or the product lies within 1e-4 of zero relative to the lengths, where the
// single-precision test's rounding (below 1e-6 of them) could tip it.
class SideTest {
public:
    explicit SideTest(const CutterPlane& blade) : _blade(blade) {
        const Vector3& n = blade.Normal();
        const double sn = double{n.x} * n.x + double{n.y} * n.y + double{n.z} * n.z;
        _quick = sn > 1e-20 && sn < 1e30;
        _margin = 1e-8 * sn;
    }

    // Writes every vertex's side, 1 for left: a branch-free pass takes the certain answers, the plain
    // test the rest.
    void AllSides(const std::vector<Vector3>& vertices, unsigned char* sides) const {
        const std::size_t count = vertices.size();
        bool unsure = !_quick;
        if (_quick) {
            const Vector3 position = _blade.Position();
            const double nx = _blade.Normal().x, ny = _blade.Normal().y, nz = _blade.Normal().z;
            const double margin = _margin;
            const Vector3* points = vertices.data();
            unsigned char anyUnsure = 0;
            std::size_t v = 0;
#if defined(__SSE2__)
            // Four vertices at a time: the same operations, lane by lane, on the same values.
            const __m128 px = _mm_set1_ps(position.x), py = _mm_set1_ps(position.y), pz = _mm_set1_ps(position.z);
            const __m128d dnx = _mm_set1_pd(nx), dny = _mm_set1_pd(ny), dnz = _mm_set1_pd(nz);
            const __m128d dmargin = _mm_set1_pd(margin), low = _mm_set1_pd(1.1e-10), high = _mm_set1_pd(1e30);
            const __m128d zero = _mm_setzero_pd();
            // For two vertices: bit k of the first mask says vertex k's answer is certain, of the second
            // that it lies on the left.
            auto pair = [&](__m128 x4, __m128 y4, __m128 z4, int& certain, int& left) {
                const __m128d x = _mm_cvtps_pd(x4), y = _mm_cvtps_pd(y4), z = _mm_cvtps_pd(z4);
                const __m128d sq = _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z));
                const __m128d d = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dnx, x), _mm_mul_pd(dny, y)), _mm_mul_pd(dnz, z));
                const __m128d sure = _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(sq, low), _mm_cmplt_pd(sq, high)),
                                                _mm_cmpgt_pd(_mm_mul_pd(d, d), _mm_mul_pd(dmargin, sq)));
                certain = _mm_movemask_pd(sure);
                left = _mm_movemask_pd(_mm_cmpgt_pd(d, zero));
            };
            for (; v + 4 <= count; v += 4) {
                const __m128 x4 = _mm_sub_ps(_mm_setr_ps(points[v].x, points[v + 1].x, points[v + 2].x, points[v + 3].x), px);
                const __m128 y4 = _mm_sub_ps(_mm_setr_ps(points[v].y, points[v + 1].y, points[v + 2].y, points[v + 3].y), py);
                const __m128 z4 = _mm_sub_ps(_mm_setr_ps(points[v].z, points[v + 1].z, points[v + 2].z, points[v + 3].z), pz);
                int certainLow, leftLow, certainHigh, leftHigh;
                pair(x4, y4, z4, certainLow, leftLow);
                pair(_mm_movehl_ps(x4, x4), _mm_movehl_ps(y4, y4), _mm_movehl_ps(z4, z4), certainHigh, leftHigh);
                const int certain = certainLow | certainHigh << 2, left = leftLow | leftHigh << 2;
                for (int k = 0; k < 4; ++k) {
                    const auto side = static_cast<unsigned char>((certain >> k & 1) ? (left >> k & 1) : 2);
                    sides[v + static_cast<std::size_t>(k)] = side;
                    anyUnsure |= side;
                }
            }
#endif
            for (; v < count; ++v) {
                const Vector3 offset = points[v] - position;
                const double x = offset.x, y = offset.y, z = offset.z;
                const double s = x * x + y * y + z * z;
                const double d = nx * x + ny * y + nz * z;
                const bool certain = (s > 1.1e-10) & (s < 1e30) & (d * d > margin * s);
                const auto side = static_cast<unsigned char>(certain ? (d > 0 ? 1 : 0) : 2);
                sides[v] = side;
                anyUnsure |= side;
            }
            unsure = (anyUnsure & 2) != 0;
        }
        if (unsure)
            for (std::size_t v = 0; v < count; ++v)
                if (!_quick || sides[v] == 2) sides[v] = _blade.GetSide(vertices[v]) ? 1 : 0;
    }

private:
    const CutterPlane& _blade;
    bool _quick = false;
    double _margin = 0;
};

// Triangles of one sub-mesh by where they go.
struct SubMeshCounts {
    std::size_t left = 0, right = 0, crossed = 0;
};

// Where the blade crosses one edge: the point and what is interpolated there.
struct Crossing {
    Vector3 point, normal;
    Vector2 uv;
    BoneWeight weight;
};

// A crossed triangle's corners by side, as vertex numbers: a side with one corner holds it twice; of two
// corners on a side the one met first is entry 0. Crossing j lies on the edge from left[j] to right[j].
struct FaceCorners {
    std::array<int, 2> left{}, right{};
};

FaceCorners SortCorners(const std::array<bool, 3>& sides, const std::array<int, 3>& indices) {
    FaceCorners f;
    bool leftMet = false, rightMet = false;
    for (std::size_t c = 0; c < 3; ++c) {
        std::array<int, 2>& target = sides[c] ? f.left : f.right;
        bool& met = sides[c] ? leftMet : rightMet;
        if (!met) target[0] = indices[c];
        target[1] = indices[c];
        met = true;
    }
    return f;
}

// A crossed triangle of the cut waiting for its crossings: its corners, the numbers of its two
// crossings, and where its pieces go on either side.
struct PendingFace {
    FaceCorners corners;
    std::array<std::uint32_t, 2> crossings{};
    std::size_t leftBase = 0, rightBase = 0;
    unsigned reversed = 0; // bit i: piece i (in ForEachPiece's order) is stored in reverse order
};

// The crossings of the current cut, each edge's once: a crossing depends on nothing but its edge's left
// and right vertex, so the second triangle on an edge takes the very bits the first one gets. Edges are
// found again through a small table by their vertex numbers.
struct CrossingTable {
    struct Slot {
        std::uint32_t left = 0, right = 0, cut = 0, crossing = 0;
    };

    // Forgets every crossing of the cuts before.
    void StartCut() {
        if (++cut == 0) { // after 2^32 cuts: no slot may look current
            slots.fill(Slot{});
            cut = 1;
        }
        edges.clear();
    }
    // The number of the crossing on the edge from vertex `left` to vertex `right`, a new one when the
    // edge is not known.
    std::uint32_t NumberOf(std::uint32_t left, std::uint32_t right) {
        Slot& slot = slots[((left * 2654435761u) ^ right) * 2654435761u >> 24];
        if (slot.cut != cut || slot.left != left || slot.right != right) {
            slot = {left, right, cut, static_cast<std::uint32_t>(edges.size())};
            edges.push_back({left, right});
        }
        return slot.crossing;
    }

    std::array<Slot, 256> slots{};
    std::uint32_t cut = 0; // slots of this cut carry its number
    std::vector<std::array<std::uint32_t, 2>> edges; // per crossing number its left and right vertex
    std::vector<float> shares;                       // per crossing number where it lies along its edge
    std::vector<Crossing> values;                    // per crossing number, once computed
};

// Which pieces wind against their face normal, for all crossed triangles in a loop of its own, so that
// the tests overlap instead of waiting behind the pieces' stores (and in a function of its own, so that
// the tests, inlined, leave the cut's other loops their registers). Three per triangle: on the side with
// a single corner the second piece has no area, and such a piece keeps its order.
[[gnu::noinline]] void DecidePieceOrders(std::vector<PendingFace>& pending, const CrossingTable& crossings,
                                         const Vector3* positions) {
    auto at = [positions](int vertex) { return positions[static_cast<std::size_t>(vertex)]; };
    for (PendingFace& face : pending) {
        const FaceCorners& c = face.corners;
        const Crossing& x0 = crossings.values[face.crossings[0]];
        const Crossing& x1 = crossings.values[face.crossings[1]];
        const bool leftSingle = c.left[0] == c.left[1];
        const std::array<int, 2>& pair = leftSingle ? c.right : c.left; // the side with two corners
        const bool first = CutterMeshSide::WindsAgainst({at(c.left[0]), x0.point, x1.point}, x0.normal);
        const bool third = CutterMeshSide::WindsAgainst({at(c.right[0]), x0.point, x1.point}, x0.normal);
        const bool second = CutterMeshSide::WindsAgainst({at(pair[0]), at(pair[1]), x1.point}, x1.normal);
        face.reversed = static_cast<unsigned>(first) | static_cast<unsigned>(third) << 2 |
                        static_cast<unsigned>(second) << (leftSingle ? 3 : 1);
    }
}

// Working buffers of the cuts one thread runs. A thread's cuts follow one another, so one set serves
// them all and grows only when a cut is larger than every one before; the cutter's worker threads live
// for the whole run, and so do their buffers.
struct CutScratch {
    std::vector<unsigned char> vertexSides, triangleSides;
    std::vector<SubMeshCounts> counts;
    CapSegmentIndex index;
    // Outlines as new-vertex numbers and their exact classes, closed once all are chained.
    std::vector<std::uint32_t> polygonVertex, polygonClass;
    std::vector<std::size_t> polygonStarts;
    std::vector<unsigned char> used;
    std::vector<Vector2> rimUvs;
    std::vector<std::array<bool, 2>> rimOrders;
    std::vector<PendingFace> pending;
    std::vector<Vector3> newVertices, capPolygon;
    std::vector<BoneWeight> newBoneWeights, capPolygonWeights;
    std::vector<std::uint32_t> crossingOf;
    CrossingTable crossings;
};

CutScratch& Scratch() {
    thread_local CutScratch scratch;
    return scratch;
}

// Where along the edge from `left` to `right` the blade crosses it, as a share of the edge's length.
float CrossingShare(Vector3 left, Vector3 right, const CutterPlane& blade) {
    const Vector3 edge = right - left;
    const engine::Ray ray(left, Vector3::Normalize(edge));
    float distance = 0.0f;
    blade.Raycast(ray, distance);
    return distance / edge.magnitude();
}

// The crossing on the edge from `left` to `right` at share `t` of its length.
Crossing CrossingAt(const CornerRef& left, const CornerRef& right, float t, bool weights) {
    Crossing x;
    x.point = Vector3::Lerp(*left.position, *right.position, t);
    x.uv = Vector2::Lerp(*left.uv, *right.uv, t);
    x.normal = Vector3::Lerp(*left.normal, *right.normal, t);
    if (weights) x.weight = LerpWeights(*left.weight, *right.weight, t);
    return x;
}

Crossing CrossEdge(const CornerRef& left, const CornerRef& right, const CutterPlane& blade, bool weights) {
    return CrossingAt(left, right, CrossingShare(*left.position, *right.position, blade), weights);
}

#if defined(__SSE2__)
// CrossingShare for four edges at once: the same single-precision operations in the same order, lane
// by lane, so the very same bits (square roots and divisions are exact to the last bit either way).
// Four roots and four divisions in a row are what a crossing costs; side by side they overlap.
void CrossingShares4(const Vector3* left, const Vector3* right, const CutterPlane& blade, float* t) {
    auto lanes = [](const Vector3* v, float Vector3::*axis) {
        return _mm_setr_ps(v[0].*axis, v[1].*axis, v[2].*axis, v[3].*axis);
    };
    const __m128 lx = lanes(left, &Vector3::x), ly = lanes(left, &Vector3::y), lz = lanes(left, &Vector3::z);
    const __m128 ex = _mm_sub_ps(lanes(right, &Vector3::x), lx), ey = _mm_sub_ps(lanes(right, &Vector3::y), ly),
                 ez = _mm_sub_ps(lanes(right, &Vector3::z), lz);
    auto length = [](__m128 x, __m128 y, __m128 z) {
        return _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
    };
    const __m128 epsilon = _mm_set1_ps(Vector3::kNormalizeEpsilon);
    // Vector3::Normalize: divided by the length, or zero when the length is 1e-5 or less (or NaN).
    auto normalize = [&](__m128& x, __m128& y, __m128& z) {
        const __m128 m = length(x, y, z);
        const __m128 keep = _mm_cmpgt_ps(m, epsilon);
        x = _mm_and_ps(keep, _mm_div_ps(x, m));
        y = _mm_and_ps(keep, _mm_div_ps(y, m));
        z = _mm_and_ps(keep, _mm_div_ps(z, m));
    };
    __m128 dx = ex, dy = ey, dz = ez;
    normalize(dx, dy, dz); // the direction handed to the ray
    normalize(dx, dy, dz); // which the ray normalises once more
    // CutterPlane::Raycast.
    const Vector3 n = blade.Normal();
    const __m128 nx = _mm_set1_ps(n.x), ny = _mm_set1_ps(n.y), nz = _mm_set1_ps(n.z);
    auto dot = [&](__m128 x, __m128 y, __m128 z) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, x), _mm_mul_ps(ny, y)), _mm_mul_ps(nz, z));
    };
    const __m128 offset = _mm_set1_ps(Vector3::Dot(n, blade.Position()));
    const __m128 along = _mm_div_ps(_mm_sub_ps(offset, dot(lx, ly, lz)), dot(dx, dy, dz));
    const __m128 hx = _mm_add_ps(lx, _mm_mul_ps(dx, along)), hy = _mm_add_ps(ly, _mm_mul_ps(dy, along)),
                 hz = _mm_add_ps(lz, _mm_mul_ps(dz, along));
    const __m128 distance = length(_mm_sub_ps(hx, lx), _mm_sub_ps(hy, ly), _mm_sub_ps(hz, lz));
    _mm_storeu_ps(t, _mm_div_ps(distance, length(ex, ey, ez)));
}
#endif

// A crossed face's corners, read from the mesh, and its crossings.
struct CrossedFace {
    std::array<CornerRef, 2> left, right;
    std::array<Crossing, 2> crossings;
};

CrossedFace Cross(const std::array<bool, 3>& sides, const std::array<int, 3>& indices, const CutterMesh& victim,
                  std::size_t usable, const CutterPlane& blade) {
    const FaceCorners corners = SortCorners(sides, indices);
    CrossedFace f;
    for (std::size_t j = 0; j < 2; ++j) {
        f.left[j] = CornerAt(victim, corners.left[j], usable);
        f.right[j] = CornerAt(victim, corners.right[j], usable);
    }
    for (std::size_t j = 0; j < 2; ++j) f.crossings[j] = CrossEdge(f.left[j], f.right[j], blade, victim.HasBoneWeight());
    return f;
}

// The four triangles of a crossed face in the order they are added: two on the left side, then two on
// the right; on the side with a single corner the second one has no area. `add(left, corners,
// faceNormal)`.
template <class Add>
void ForEachPiece(const CrossedFace& f, Add&& add) {
    const Crossing& x0 = f.crossings[0];
    const Crossing& x1 = f.crossings[1];
    const CornerRef first{&x0.point, &x0.normal, &x0.uv, &x0.weight};
    const CornerRef second{&x1.point, &x1.normal, &x1.uv, &x1.weight};
    for (const bool isLeft : {true, false}) {
        const std::array<CornerRef, 2>& c = isLeft ? f.left : f.right;
        add(isLeft, std::array<CornerRef, 3>{c[0], first, second}, x0.normal);
        add(isLeft, std::array<CornerRef, 3>{c[0], c[1], second}, x1.normal);
    }
}

// Where a side's arrays take the vertices from number `base` on, written in place after Grow.
struct Out {
    Vector3* positions;
    Vector3* normals;
    Vector2* uvs;
    BoneWeight* weights; // null without bone weights
};

Out OutOf(CutterMeshSide& side, std::size_t base, bool weights) {
    return Out{side.Vertices.data() + base, side.Normals.data() + base, side.UVs.data() + base,
               weights ? side.BoneWeights.data() + base : nullptr};
}

// Where one side's next vertices go.
struct SideCursor {
    CutterMeshSide* side;
    std::size_t base; // number of its next vertex
};

// Sorts the triangles of one sub-mesh, whose sides' sums are `sums` and whose room both sides have made
// from `left` and `right` on: whole triangles are copied, crossed ones wait in `pending` for their
// crossings. A function of its own, so that its loop keeps the pointers it copies through in registers.
[[gnu::noinline]] void SortTriangles(const CutterMesh& victimMesh, const std::vector<int>& indices,
                                     const unsigned char* sums, const unsigned char* vertexSides, SideCursor left,
                                     SideCursor right, CrossingTable& crossings, std::vector<PendingFace>& pending) {
    const bool weights = victimMesh.HasBoneWeight();
    const Vector3* inPositions = victimMesh.Vertices.data();
    const Vector3* inNormals = victimMesh.Normals.data();
    const Vector2* inUvs = victimMesh.UVs.data();
    const BoneWeight* inWeights = victimMesh.BoneWeights.data();
    std::size_t leftBase = left.base, rightBase = right.base;
    Out leftOut = OutOf(*left.side, leftBase, weights), rightOut = OutOf(*right.side, rightBase, weights);
    auto copyWhole = [&](Out& out, std::size_t& base, const int* corners) {
        for (std::size_t c = 0; c < 3; ++c) {
            const auto v = static_cast<std::size_t>(corners[c]);
            out.positions[c] = inPositions[v];
            out.normals[c] = inNormals[v];
            out.uvs[c] = inUvs[v];
        }
        if (weights)
            for (std::size_t c = 0; c < 3; ++c) out.weights[c] = inWeights[static_cast<std::size_t>(corners[c])];
        out.positions += 3;
        out.normals += 3;
        out.uvs += 3;
        if (weights) out.weights += 3;
        base += 3;
    };
    auto skip = [weights](Out& out, std::size_t& base, std::size_t vertices) {
        out.positions += vertices;
        out.normals += vertices;
        out.uvs += vertices;
        if (weights) out.weights += vertices;
        base += vertices;
    };
    std::size_t triangle = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Checked before against every array a corner is read from.
        const unsigned char sideSum = sums[triangle++];
        if (sideSum == 3) {
            copyWhole(leftOut, leftBase, indices.data() + i);
            continue;
        }
        if (sideSum == 0) {
            copyWhole(rightOut, rightBase, indices.data() + i);
            continue;
        }
        const int p1 = indices[i], p2 = indices[i + 1], p3 = indices[i + 2];
        const std::array<bool, 3> sides{vertexSides[static_cast<std::size_t>(p1)] != 0,
                                        vertexSides[static_cast<std::size_t>(p2)] != 0,
                                        vertexSides[static_cast<std::size_t>(p3)] != 0};
        // Its crossings are computed all together later, and its pieces written after them.
        PendingFace face;
        face.corners = SortCorners(sides, {p1, p2, p3});
        for (std::size_t j = 0; j < 2; ++j)
            face.crossings[j] = crossings.NumberOf(static_cast<std::uint32_t>(face.corners.left[j]),
                                                   static_cast<std::uint32_t>(face.corners.right[j]));
        face.leftBase = leftBase;
        face.rightBase = rightBase;
        pending.push_back(face);
        skip(leftOut, leftBase, 6);
        skip(rightOut, rightBase, 6);
    }
}

CutterMesh ToMesh(CutterMeshSide& side) {
    CutterMesh mesh;
    mesh.Vertices = std::move(side.Vertices);
    mesh.Triangles = std::move(side.Triangles);
    mesh.Normals = std::move(side.Normals);
    mesh.UVs = std::move(side.UVs);
    mesh.BoneWeights = std::move(side.BoneWeights);
    mesh.SetIndices(std::move(side.SubIndices));
    return mesh;
}

void Reserve(CutterMeshSide& side, std::size_t triangles, bool weights) {
    side.Vertices.reserve(triangles * 3);
    side.Normals.reserve(triangles * 3);
    side.UVs.reserve(triangles * 3);
    side.Triangles.reserve(triangles * 3);
    if (weights) side.BoneWeights.reserve(triangles * 3);
}

} // namespace

MeshCut::MeshCutData::MeshCutData(const CutterMesh& victimMesh, const CutterPlane& blade)
    : VictimMesh(victimMesh), Blade(blade) {
    LeftSide.SetTargetMesh(victimMesh);
    RightSide.SetTargetMesh(victimMesh);
}

std::optional<std::array<CutterMesh, 2>> MeshCut::Cut(const CutterObject& victim, const CutterPlane& blade) {
    return Cut(victim.CutterMesh, blade);
}

std::optional<std::array<CutterMesh, 2>> MeshCut::Cut(const CutterMesh& victimMesh, const CutterPlane& blade) {
    MeshCutData data(victimMesh, blade);
    const bool weights = victimMesh.HasBoneWeight();
    CutScratch& scratch = Scratch();
    // The cut's working lists take the thread's buffers for the time of the cut (and give them back
    // however it ends), so that they seldom allocate.
    struct Borrowed {
        MeshCutData& data;
        CutScratch& scratch;
        Borrowed(MeshCutData& d, CutScratch& s) : data(d), scratch(s) { Swap(); }
        ~Borrowed() { Swap(); }
        void Swap() {
            data.NewVertices.swap(scratch.newVertices);
            data.NewBoneWeights.swap(scratch.newBoneWeights);
            data.CapVertpolygon.swap(scratch.capPolygon);
            data.CapBoneWeightpolygon.swap(scratch.capPolygonWeights);
        }
    } borrowed(data, scratch);

    // A corner's side depends on its position only, so each vertex is tested once.
    const std::vector<Vector3>& vertices = victimMesh.Vertices;
    std::vector<unsigned char>& vertexSides = scratch.vertexSides;
    vertexSides.resize(vertices.size());
    SideTest(blade).AllSides(vertices, vertexSides.data());

    // Check every index list first and count where its triangles go, so that every output array is
    // sized once and filled by index.
    const std::size_t usable = UsableVertexCount(victimMesh);
    const int subMeshCount = victimMesh.SubMeshCount();
    std::vector<SubMeshCounts>& counts = scratch.counts;
    counts.assign(static_cast<std::size_t>(subMeshCount), SubMeshCounts{});
    // Per triangle the sum of its corners' sides: 3 all left, 0 all right, else crossed.
    std::vector<unsigned char>& triangleSides = scratch.triangleSides;
    std::size_t triangleCount = 0;
    for (int k = 0; k < subMeshCount; ++k) triangleCount += (victimMesh.GetIndices(k).size() + 2) / 3;
    triangleSides.resize(triangleCount);
    std::size_t triangle = 0;
    SubMeshCounts total;
    // Mostly every list is whole and every index lies inside the arrays: one branch-free pass per list
    // finds that out, and the counting then needs no check per corner. Otherwise the checking loop below
    // reports the first fault in list order.
    bool allValid = true;
    // A negative index turns into one far beyond any array. (Beyond 2^32 - 1 usable vertices every
    // index is flagged here, and the checking loop decides.)
    const auto limit = static_cast<std::uint32_t>(std::min<std::size_t>(usable, 0xFFFFFFFFu));
    for (int k = 0; k < subMeshCount && allValid; ++k) {
        const std::vector<int>& indices = victimMesh.GetIndices(k);
        std::uint32_t outside = 0;
        for (const int p : indices) outside |= static_cast<std::uint32_t>(static_cast<std::uint32_t>(p) >= limit);
        allValid = indices.size() % 3 == 0 && outside == 0;
    }
    for (int k = 0; k < subMeshCount && allValid; ++k) {
        const std::vector<int>& indices = victimMesh.GetIndices(k);
        // Counted in registers: a count kept in memory would make every triangle wait for the one before.
        std::size_t left = 0, right = 0;
        const unsigned char* sides = vertexSides.data();
        unsigned char* sums = triangleSides.data() + triangle;
        const std::size_t triangles = indices.size() / 3;
        const int* p = indices.data();
        for (std::size_t t = 0; t < triangles; ++t, p += 3) {
            const unsigned sideSum = sides[static_cast<unsigned>(p[0])] + sides[static_cast<unsigned>(p[1])] +
                                     sides[static_cast<unsigned>(p[2])];
            sums[t] = static_cast<unsigned char>(sideSum);
            left += sideSum == 3;
            right += sideSum == 0;
        }
        triangle += triangles;
        SubMeshCounts& c = counts[static_cast<std::size_t>(k)];
        c.left = left;
        c.right = right;
        c.crossed = triangles - left - right;
        total.left += c.left;
        total.right += c.right;
        total.crossed += c.crossed;
    }
    for (int k = 0; k < subMeshCount && !allValid; ++k) {
        const std::vector<int>& indices = victimMesh.GetIndices(k);
        SubMeshCounts& c = counts[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            if (i + 2 >= indices.size())
                throw IndexOutOfRangeException("Sub-mesh " + std::to_string(k) + " ends with an incomplete triangle: " +
                                               std::to_string(indices.size()) + " indices.");
            unsigned sideSum = 0;
            for (std::size_t corner = i; corner < i + 3; ++corner) {
                const int p = indices[corner];
                // A negative index turns into one far beyond any array.
                if (static_cast<std::size_t>(static_cast<unsigned>(p)) >= usable) ThrowIndexOutside(p, usable);
                sideSum += vertexSides[static_cast<unsigned>(p)];
            }
            triangleSides[triangle++] = static_cast<unsigned char>(sideSum);
            if (sideSum == 3) ++c.left;
            else if (sideSum == 0) ++c.right;
            else ++c.crossed;
        }
        total.left += c.left;
        total.right += c.right;
        total.crossed += c.crossed;
    }
    // Two triangles per side for each crossed one: a side is empty exactly when it gets no triangle.
    if (total.left + total.crossed == 0 || total.right + total.crossed == 0) {
        engine::Debug::Log("No need cutting, because all verticies are in one side.");
        return std::nullopt;
    }
    // Room for about one cap triangle per crossed one as well, so that the caps seldom move the arrays.
    Reserve(data.LeftSide, total.left + total.crossed * 3, weights);
    Reserve(data.RightSide, total.right + total.crossed * 3, weights);
    data.LeftSide.SubIndices.reserve(static_cast<std::size_t>(subMeshCount) + 1); // and the cap's
    data.RightSide.SubIndices.reserve(static_cast<std::size_t>(subMeshCount) + 1);
    data.NewVertices.resize(total.crossed * 2);
    data.NewBoneWeights.resize(weights ? total.crossed * 2 : 0);

    CrossingTable& crossings = scratch.crossings;
    crossings.StartCut();
    std::vector<PendingFace>& pending = scratch.pending;
    pending.clear();
    std::size_t newVertex = 0;
    triangle = 0;
    for (int k = 0; k < subMeshCount; ++k) {
        const SubMeshCounts& c = counts[static_cast<std::size_t>(k)];
        data.LeftSide.SubIndices.emplace_back();
        data.RightSide.SubIndices.emplace_back();
        const std::size_t leftBase = data.LeftSide.Grow(c.left + c.crossed * 2, k);
        const std::size_t rightBase = data.RightSide.Grow(c.right + c.crossed * 2, k);
        const std::vector<int>& indices = victimMesh.GetIndices(k);
        SortTriangles(victimMesh, indices, triangleSides.data() + triangle, vertexSides.data(),
                      {&data.LeftSide, leftBase}, {&data.RightSide, rightBase}, crossings, pending);
        triangle += indices.size() / 3;
    }

    // Each crossing computed from the left corner toward the right one, in a loop of their own: they
    // do not wait for one another.
    const std::size_t crossingCount = crossings.edges.size();
    crossings.values.resize(crossingCount);
    std::vector<float>& shares = crossings.shares;
    shares.resize(crossingCount);
    std::size_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= crossingCount; x += 4) {
        Vector3 left[4], right[4];
        for (std::size_t k = 0; k < 4; ++k) {
            left[k] = vertices[crossings.edges[x + k][0]];
            right[k] = vertices[crossings.edges[x + k][1]];
        }
        CrossingShares4(left, right, blade, shares.data() + x);
    }
#endif
    for (; x < crossingCount; ++x)
        shares[x] = CrossingShare(vertices[crossings.edges[x][0]], vertices[crossings.edges[x][1]], blade);
    for (x = 0; x < crossingCount; ++x) {
        const auto [left, right] = crossings.edges[x];
        crossings.values[x] = CrossingAt(CornerAt(victimMesh, static_cast<int>(left), usable),
                                         CornerAt(victimMesh, static_cast<int>(right), usable), shares[x], weights);
    }
    DecidePieceOrders(pending, crossings, vertices.data());
    // What CutFace appends, written in place.
    std::vector<std::uint32_t>& crossingOf = scratch.crossingOf; // per new vertex
    crossingOf.resize(data.NewVertices.size());
    // Straight from the mesh's arrays and the crossings into the sides' arrays, corner by corner.
    const std::vector<Vector3>& normalsIn = victimMesh.Normals;
    const std::vector<Vector2>& uvsIn = victimMesh.UVs;
    auto putVertex = [&](const Out& out, std::size_t slot, int vertex) {
        const auto v = static_cast<std::size_t>(vertex);
        out.positions[slot] = vertices[v];
        out.normals[slot] = normalsIn[v];
        out.uvs[slot] = uvsIn[v];
        if (weights) out.weights[slot] = victimMesh.BoneWeights[v];
    };
    auto putCrossing = [&](const Out& out, std::size_t slot, const Crossing& x) {
        out.positions[slot] = x.point;
        out.normals[slot] = x.normal;
        out.uvs[slot] = x.uv;
        if (weights) out.weights[slot] = x.weight;
    };
    for (const PendingFace& face : pending) {
        const Crossing& x0 = crossings.values[face.crossings[0]];
        const Crossing& x1 = crossings.values[face.crossings[1]];
        for (std::size_t j = 0; j < 2; ++j) {
            const Crossing& x = j == 0 ? x0 : x1;
            if (weights) data.NewBoneWeights[newVertex] = x.weight;
            crossingOf[newVertex] = face.crossings[j];
            data.NewVertices[newVertex++] = x.point;
        }
        // Pieces (c0, x0, x1) and (c0, c1, x1) on each side, in ForEachPiece's order; a reversed piece
        // has its first and last corner swapped.
        for (std::size_t side = 0; side < 2; ++side) {
            const std::array<int, 2>& c = side == 0 ? face.corners.left : face.corners.right;
            const Out out =
                OutOf(side == 0 ? data.LeftSide : data.RightSide, side == 0 ? face.leftBase : face.rightBase, weights);
            const bool firstReversed = (face.reversed >> (side * 2) & 1u) != 0;
            const bool secondReversed = (face.reversed >> (side * 2 + 1) & 1u) != 0;
            putVertex(out, firstReversed ? 2 : 0, c[0]);
            putCrossing(out, 1, x0);
            putCrossing(out, firstReversed ? 0 : 2, x1);
            putVertex(out, secondReversed ? 5 : 3, c[0]);
            putVertex(out, 4, c[1]);
            putCrossing(out, secondReversed ? 3 : 5, x1);
        }
    }

    data.LeftSide.SubIndices.emplace_back();
    data.RightSide.SubIndices.emplace_back();
    Capping(data, &crossingOf, crossingCount);
    return std::array<CutterMesh, 2>{ToMesh(data.LeftSide), ToMesh(data.RightSide)};
}

void MeshCut::CutFace(int submesh, const std::array<bool, 3>& sides, int index1, int index2, int index3,
                      MeshCutData& data) {
    const CutterMesh& victim = data.VictimMesh;
    const CrossedFace face = Cross(sides, {index1, index2, index3}, victim, UsableVertexCount(victim), data.Blade);
    for (const Crossing& x : face.crossings) {
        if (victim.HasBoneWeight()) data.NewBoneWeights.push_back(x.weight);
        data.NewVertices.push_back(x.point);
    }
    ForEachPiece(face, [&](bool left, const std::array<CornerRef, 3>& c, Vector3 faceNormal) {
        (left ? data.LeftSide : data.RightSide)
            .AddTriangle({*c[0].position, *c[1].position, *c[2].position}, {*c[0].normal, *c[1].normal, *c[2].normal},
                         {*c[0].uv, *c[1].uv, *c[2].uv}, {*c[0].weight, *c[1].weight, *c[2].weight}, faceNormal, submesh);
    });
}

void MeshCut::Capping(MeshCutData& data) { Capping(data, nullptr, 0); }

void MeshCut::Capping(MeshCutData& data, const std::vector<std::uint32_t>* crossingOf, std::size_t crossingCount) {
    const std::vector<Vector3>& points = data.NewVertices;
    const std::size_t count = points.size();
    if (count == 0) return;

    CutScratch& scratch = Scratch();
    CapSegmentIndex& index = scratch.index;
    index.Build(points, crossingOf, crossingCount);
    std::vector<std::uint32_t>& polygonVertex = scratch.polygonVertex;
    std::vector<std::uint32_t>& polygonClass = scratch.polygonClass;
    std::vector<std::size_t>& polygonStarts = scratch.polygonStarts;
    polygonVertex.clear();
    polygonClass.clear();
    polygonStarts.clear();
    // "Used" is exact: one flag per class of points with the same bits.
    std::vector<unsigned char>& used = scratch.used;
    used.assign(index.ClassCount(), 0);
    auto append = [&](std::size_t vertex, std::uint32_t exactClass) {
        used[exactClass] = 1;
        polygonVertex.push_back(static_cast<std::uint32_t>(vertex));
        polygonClass.push_back(exactClass);
    };

    for (std::size_t i = 0; i < count; ++i) {
        if (used[index.ExactClass(i)]) continue;
        if (i + 1 >= count)
            throw IndexOutOfRangeException("A cap outline starts at the last cut point (" + std::to_string(i) +
                                           "), which has no partner.");
        polygonStarts.push_back(polygonVertex.size());
        append(i, index.ExactClass(i));
        append(i + 1, index.ExactClass(i + 1));

        // Passes over the segments in order, each test against the chain's current end, until a whole
        // pass appends nothing. Only segments with an end near the chain's end can append, so each
        // step takes the index's list of those and the first one at or after the pass position; when
        // none is left, a pass that appended starts over from the first segment. A segment appends its
        // other end when that one is not used yet (same rule, same order of the two tests as a scan).
        std::uint32_t lastClass = index.ExactClass(i + 1);
        std::size_t position = 0; // first segment the current pass has not tested yet
        bool passAppended = false;
        for (;;) {
            const CapSegmentIndex::Candidate* next = nullptr;
            const CapSegmentIndex::Candidate* firstInNextPass = nullptr;
            bool nextIsEnd = false, firstIsEnd = false;
            const auto [nearBegin, nearEnd] = index.NearClass(lastClass);
            for (const CapSegmentIndex::Candidate* c = nearBegin; c != nearEnd; ++c) {
                bool appendsEnd;
                if (c->startMatches && !used[c->endClass]) appendsEnd = true;
                else if (c->endMatches && !used[c->startClass]) appendsEnd = false;
                else continue;
                if (static_cast<std::size_t>(c->segment) >= position) {
                    next = c;
                    nextIsEnd = appendsEnd;
                    break;
                }
                if (!firstInNextPass) {
                    firstInNextPass = c;
                    firstIsEnd = appendsEnd;
                }
            }
            if (!next) {
                if (!passAppended || !firstInNextPass) break;
                next = firstInNextPass; // the next pass, from segment 0, finds this one first
                nextIsEnd = firstIsEnd;
            }
            const auto segment = static_cast<std::size_t>(next->segment);
            lastClass = nextIsEnd ? next->endClass : next->startClass;
            append(segment * 2 + (nextIsEnd ? 1 : 0), lastClass);
            position = segment + 1;
            passAppended = true;
        }
    }

    // Each polygon of n vertices adds n triangles of three vertices to each side: all of them made room
    // for at once, after the checks, so that a failure adds nothing.
    const bool weights = data.VictimMesh.HasBoneWeight();
    if (weights)
        for (const std::uint32_t vertex : polygonVertex)
            if (vertex >= data.NewBoneWeights.size())
                throw IndexOutOfRangeException("Cut point " + std::to_string(vertex) + " has no bone weight; there are " +
                                               std::to_string(data.NewBoneWeights.size()) + ".");
    if (data.LeftSide.SubIndices.empty() || data.RightSide.SubIndices.empty())
        throw IndexOutOfRangeException("A side has no sub-mesh list for its cap.");
    const std::size_t entries = polygonVertex.size();
    std::size_t leftBase = data.LeftSide.Grow(entries, static_cast<int>(data.LeftSide.SubIndices.size()) - 1);
    std::size_t rightBase = data.RightSide.Grow(entries, static_cast<int>(data.RightSide.SubIndices.size()) - 1);
    polygonStarts.push_back(entries);
    for (std::size_t p = 0; p + 1 < polygonStarts.size(); ++p) {
        data.CapVertpolygon.clear();
        data.CapBoneWeightpolygon.clear();
        for (std::size_t e = polygonStarts[p]; e < polygonStarts[p + 1]; ++e) {
            data.CapVertpolygon.push_back(index.ClassPoint(polygonClass[e])); // the very bits of the point
            if (weights) data.CapBoneWeightpolygon.push_back(data.NewBoneWeights[polygonVertex[e]]);
        }
        FillCapAt(data, leftBase, rightBase);
        leftBase += data.CapVertpolygon.size() * 3;
        rightBase += data.CapVertpolygon.size() * 3;
    }
}

void MeshCut::FillCap(MeshCutData& data) {
    const std::size_t count = data.CapVertpolygon.size();
    if (count == 0) return;
    if (data.VictimMesh.HasBoneWeight() && data.CapBoneWeightpolygon.size() != count)
        throw IndexOutOfRangeException("The cap polygon has " + std::to_string(count) + " points but " +
                                       std::to_string(data.CapBoneWeightpolygon.size()) + " bone weights.");
    if (data.LeftSide.SubIndices.empty() || data.RightSide.SubIndices.empty())
        throw IndexOutOfRangeException("A side has no sub-mesh list for its cap.");
    const std::size_t leftBase = data.LeftSide.Grow(count, static_cast<int>(data.LeftSide.SubIndices.size()) - 1);
    const std::size_t rightBase = data.RightSide.Grow(count, static_cast<int>(data.RightSide.SubIndices.size()) - 1);
    FillCapAt(data, leftBase, rightBase);
}

void MeshCut::FillCapAt(MeshCutData& data, std::size_t leftBase, std::size_t rightBase) {
    const std::vector<Vector3>& polygon = data.CapVertpolygon;
    const std::size_t count = polygon.size();
    const Vector3 n = data.Blade.Normal();

    Vector3 sum;
    for (const Vector3& p : polygon) sum += p;
    const Vector3 centre = sum / static_cast<float>(count);

    // Centre weight: the four bones with the largest summed weight along the rim (ties: the bone met
    // first), renormalised.
    const std::vector<BoneWeight>& rimWeights = data.CapBoneWeightpolygon;
    const bool weights = data.VictimMesh.HasBoneWeight();
    BoneWeight centreWeight{};
    if (weights) {
        struct BoneSum {
            int bone;
            float sum;
        };
        std::vector<BoneSum> bones;
        auto add = [&bones](int bone, float weight) {
            for (BoneSum& b : bones)
                if (b.bone == bone) {
                    b.sum += weight;
                    return;
                }
            bones.push_back({bone, weight});
        };
        for (const BoneWeight& w : rimWeights) {
            add(w.boneIndex0, w.weight0);
            add(w.boneIndex1, w.weight1);
            add(w.boneIndex2, w.weight2);
            add(w.boneIndex3, w.weight3);
        }
        // Stable insertion sort, largest sum first (safe whatever the sums are).
        for (std::size_t i = 1; i < bones.size(); ++i) {
            const BoneSum moving = bones[i];
            std::size_t j = i;
            while (j > 0 && bones[j - 1].sum < moving.sum) {
                bones[j] = bones[j - 1];
                --j;
            }
            bones[j] = moving;
        }
        const std::size_t taken = std::min<std::size_t>(4, bones.size());
        float totalSum = 0.0f;
        for (std::size_t j = 0; j < taken; ++j) totalSum += bones[j].sum;
        int* indices[4] = {&centreWeight.boneIndex0, &centreWeight.boneIndex1, &centreWeight.boneIndex2,
                           &centreWeight.boneIndex3};
        float* slots[4] = {&centreWeight.weight0, &centreWeight.weight1, &centreWeight.weight2, &centreWeight.weight3};
        for (std::size_t j = 0; j < taken; ++j) {
            *indices[j] = bones[j].bone;
            *slots[j] = bones[j].sum / totalSum;
        }
    }

    // Planar uvs around the centre; the frame is neither normalised nor made perpendicular to n.
    const Vector3 upward(n.y, -n.x, n.z);
    const Vector3 left = Vector3::Cross(n, upward);
    std::vector<Vector2>& rimUvs = Scratch().rimUvs;
    rimUvs.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 offset = polygon[i] - centre;
        rimUvs[i] = Vector2(0.5f + Vector3::Dot(offset, left), 0.5f + Vector3::Dot(offset, upward));
    }
    const Vector2 centreUv(0.5f, 0.5f);

    // Triangle (rim i, rim i + 1, centre) on both sides, each in its own order, with the side's normal.
    const Out outs[2] = {OutOf(data.LeftSide, leftBase, weights), OutOf(data.RightSide, rightBase, weights)};
    const Vector3 sideNormals[2] = {-n, n};
    // The orders first, in a loop of their own: the tests overlap instead of waiting behind the stores.
    std::vector<std::array<bool, 2>>& orders = Scratch().rimOrders;
    orders.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = i + 1 == count ? 0 : i + 1;
        orders[i] = CutterMeshSide::WindsAgainstEither({polygon[i], polygon[next], centre}, n);
    }
    // A reversed triangle has its first and last corner swapped: rim i and the centre.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = i + 1 == count ? 0 : i + 1;
        for (std::size_t side = 0; side < 2; ++side) {
            const Out& out = outs[side];
            const std::size_t v = i * 3;
            const bool reversed = orders[i][side];
            const std::size_t rimSlot = v + (reversed ? 2 : 0), centreSlot = v + (reversed ? 0 : 2);
            out.positions[rimSlot] = polygon[i];
            out.positions[v + 1] = polygon[next];
            out.positions[centreSlot] = centre;
            out.normals[v] = out.normals[v + 1] = out.normals[v + 2] = sideNormals[side];
            out.uvs[rimSlot] = rimUvs[i];
            out.uvs[v + 1] = rimUvs[next];
            out.uvs[centreSlot] = centreUv;
            if (weights) {
                out.weights[rimSlot] = rimWeights[i];
                out.weights[v + 1] = rimWeights[next];
                out.weights[centreSlot] = centreWeight;
            }
        }
    }
}

} // namespace MeshCutter
