#include "MeshSlicing/MeshCut.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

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

struct Corner {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    BoneWeight weight;
};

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

Corner ReadCorner(const CutterMesh& mesh, int index, std::size_t usable) {
    if (index < 0 || static_cast<std::size_t>(index) >= usable) ThrowIndexOutside(index, usable);
    const auto i = static_cast<std::size_t>(index);
    Corner corner{mesh.Vertices[i], mesh.Normals[i], mesh.UVs[i], BoneWeight{}};
    if (mesh.HasBoneWeight()) corner.weight = mesh.BoneWeights[i];
    return corner;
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

    bool operator()(Vector3 point) const {
        if (_quick) {
            const Vector3 offset = point - _blade.Position();
            const Vector3& n = _blade.Normal();
            const double s = double{offset.x} * offset.x + double{offset.y} * offset.y + double{offset.z} * offset.z;
            if (s > 1.1e-10 && s < 1e30) {
                const double v = double{n.x} * offset.x + double{n.y} * offset.y + double{n.z} * offset.z;
                if (v * v > _margin * s) return v > 0;
            }
        }
        return _blade.GetSide(point);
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

// A crossed triangle's corners sorted by side and its two crossing points.
struct CrossedFace {
    std::array<Corner, 2> left{}, right{};
    std::array<Vector3, 2> points, normals;
    std::array<Vector2, 2> uvs;
    std::array<BoneWeight, 2> boneWeights{};
};

// Crossings already computed in the current cut, by the vertex numbers of their edge's left and right
// corner. A crossing depends on nothing but those two vertices, so the second triangle on an edge takes
// the very bits the first one computed.
struct CrossingCache {
    struct Slot {
        std::uint32_t left = 0, right = 0, cut = 0;
        Vector3 point, normal;
        Vector2 uv;
        BoneWeight weight;
    };

    // Forgets every crossing of the cuts before.
    void StartCut() {
        if (++cut == 0) { // after 2^32 cuts: no slot may look current
            slots.fill(Slot{});
            cut = 1;
        }
    }
    Slot& SlotOf(std::uint32_t left, std::uint32_t right) {
        return slots[((left * 2654435761u) ^ right) * 2654435761u >> 24];
    }

    std::array<Slot, 256> slots{};
    std::uint32_t cut = 0; // slots of this cut carry its number
};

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
    CrossingCache crossings;
};

CutScratch& Scratch() {
    thread_local CutScratch scratch;
    return scratch;
}

CrossedFace Cross(const std::array<bool, 3>& sides, const std::array<int, 3>& indices, const CutterMesh& victim,
                  std::size_t usable, const CutterPlane& blade, CrossingCache* cache = nullptr) {
    const bool weights = victim.HasBoneWeight();
    CrossedFace f;
    // A side with one corner holds it twice; of two corners on a side the one met first is entry 0.
    std::array<int, 2> leftIndex{}, rightIndex{};
    bool leftMet = false, rightMet = false;
    for (std::size_t c = 0; c < 3; ++c) {
        const Corner corner = ReadCorner(victim, indices[c], usable);
        std::array<Corner, 2>& target = sides[c] ? f.left : f.right;
        std::array<int, 2>& targetIndex = sides[c] ? leftIndex : rightIndex;
        bool& met = sides[c] ? leftMet : rightMet;
        if (!met) {
            target[0] = corner;
            targetIndex[0] = indices[c];
        }
        target[1] = corner;
        targetIndex[1] = indices[c];
        met = true;
    }
    // Each crossing is computed from the left corner toward the right one, so that both triangles of a
    // shared edge get the same bits.
    for (std::size_t j = 0; j < 2; ++j) {
        CrossingCache::Slot* slot = nullptr;
        if (cache) {
            const auto left = static_cast<std::uint32_t>(leftIndex[j]), right = static_cast<std::uint32_t>(rightIndex[j]);
            slot = &cache->SlotOf(left, right);
            if (slot->cut == cache->cut && slot->left == left && slot->right == right) {
                f.points[j] = slot->point;
                f.uvs[j] = slot->uv;
                f.normals[j] = slot->normal;
                f.boneWeights[j] = slot->weight;
                continue;
            }
            slot->left = left;
            slot->right = right;
            slot->cut = cache->cut;
        }
        const Vector3 edge = f.right[j].position - f.left[j].position;
        const engine::Ray ray(f.left[j].position, Vector3::Normalize(edge));
        float distance = 0.0f;
        blade.Raycast(ray, distance);
        const float t = distance / edge.magnitude();
        f.points[j] = Vector3::Lerp(f.left[j].position, f.right[j].position, t);
        f.uvs[j] = Vector2::Lerp(f.left[j].uv, f.right[j].uv, t);
        f.normals[j] = Vector3::Lerp(f.left[j].normal, f.right[j].normal, t);
        if (weights) f.boneWeights[j] = LerpWeights(f.left[j].weight, f.right[j].weight, t);
        if (slot) {
            slot->point = f.points[j];
            slot->uv = f.uvs[j];
            slot->normal = f.normals[j];
            slot->weight = f.boneWeights[j];
        }
    }
    return f;
}

// The four triangles of a crossed face in the order they are added: two on the left side, then two on
// the right; on the side with a single corner the second one has no area. `add(left, points, normals,
// uvs, weights, faceNormal)`.
template <class Add>
void ForEachPiece(const CrossedFace& f, Add&& add) {
    for (const bool isLeft : {true, false}) {
        const std::array<Corner, 2>& c = isLeft ? f.left : f.right;
        add(isLeft, std::array<Vector3, 3>{c[0].position, f.points[0], f.points[1]},
            std::array<Vector3, 3>{c[0].normal, f.normals[0], f.normals[1]},
            std::array<Vector2, 3>{c[0].uv, f.uvs[0], f.uvs[1]},
            std::array<BoneWeight, 3>{c[0].weight, f.boneWeights[0], f.boneWeights[1]}, f.normals[0]);
        add(isLeft, std::array<Vector3, 3>{c[0].position, c[1].position, f.points[1]},
            std::array<Vector3, 3>{c[0].normal, c[1].normal, f.normals[1]},
            std::array<Vector2, 3>{c[0].uv, c[1].uv, f.uvs[1]},
            std::array<BoneWeight, 3>{c[0].weight, c[1].weight, f.boneWeights[1]}, f.normals[1]);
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

    // A corner's side depends on its position only, so each vertex is tested once.
    const std::vector<Vector3>& vertices = victimMesh.Vertices;
    std::vector<unsigned char>& vertexSides = scratch.vertexSides;
    vertexSides.resize(vertices.size());
    const SideTest sideOf(blade);
    for (std::size_t v = 0; v < vertices.size(); ++v) vertexSides[v] = sideOf(vertices[v]) ? 1 : 0;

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
        std::size_t bySum[4] = {0, 0, 0, 0};
        const int* p = indices.data();
        for (const int* end = p + indices.size(); p != end; p += 3) {
            const unsigned sideSum = vertexSides[static_cast<unsigned>(p[0])] + vertexSides[static_cast<unsigned>(p[1])] +
                                     vertexSides[static_cast<unsigned>(p[2])];
            triangleSides[triangle++] = static_cast<unsigned char>(sideSum);
            ++bySum[sideSum];
        }
        SubMeshCounts& c = counts[static_cast<std::size_t>(k)];
        c.left = bySum[3];
        c.right = bySum[0];
        c.crossed = bySum[1] + bySum[2];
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
    data.NewVertices.resize(total.crossed * 2);
    if (weights) data.NewBoneWeights.resize(total.crossed * 2);

    scratch.crossings.StartCut();
    std::size_t newVertex = 0;
    triangle = 0;
    for (int k = 0; k < subMeshCount; ++k) {
        const SubMeshCounts& c = counts[static_cast<std::size_t>(k)];
        data.LeftSide.SubIndices.emplace_back();
        data.RightSide.SubIndices.emplace_back();
        std::size_t leftBase = data.LeftSide.Grow(c.left + c.crossed * 2, k);
        std::size_t rightBase = data.RightSide.Grow(c.right + c.crossed * 2, k);
        const std::vector<int>& indices = victimMesh.GetIndices(k);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int p1 = indices[i], p2 = indices[i + 1], p3 = indices[i + 2];
            // Checked above against every array a corner is read from.
            const unsigned char sideSum = triangleSides[triangle++];
            if (sideSum == 3) {
                data.LeftSide.CopyTriangle(leftBase, p1, p2, p3);
                leftBase += 3;
                continue;
            }
            if (sideSum == 0) {
                data.RightSide.CopyTriangle(rightBase, p1, p2, p3);
                rightBase += 3;
                continue;
            }
            const std::array<bool, 3> sides{vertexSides[static_cast<std::size_t>(p1)] != 0,
                                            vertexSides[static_cast<std::size_t>(p2)] != 0,
                                            vertexSides[static_cast<std::size_t>(p3)] != 0};
            // What CutFace appends, written in place.
            const CrossedFace face = Cross(sides, {p1, p2, p3}, victimMesh, usable, blade, &scratch.crossings);
            for (std::size_t j = 0; j < 2; ++j) {
                if (weights) data.NewBoneWeights[newVertex] = face.boneWeights[j];
                data.NewVertices[newVertex++] = face.points[j];
            }
            ForEachPiece(face, [&](bool left, const auto& points, const auto& normals, const auto& uvs,
                                   const auto& boneWeights, Vector3 faceNormal) {
                std::size_t& base = left ? leftBase : rightBase;
                (left ? data.LeftSide : data.RightSide).SetTriangle(base, points, normals, uvs, boneWeights, faceNormal);
                base += 3;
            });
        }
    }

    data.LeftSide.SubIndices.emplace_back();
    data.RightSide.SubIndices.emplace_back();
    Capping(data);
    return std::array<CutterMesh, 2>{ToMesh(data.LeftSide), ToMesh(data.RightSide)};
}

void MeshCut::CutFace(int submesh, const std::array<bool, 3>& sides, int index1, int index2, int index3,
                      MeshCutData& data) {
    const CutterMesh& victim = data.VictimMesh;
    const CrossedFace face = Cross(sides, {index1, index2, index3}, victim, UsableVertexCount(victim), data.Blade);
    for (std::size_t j = 0; j < 2; ++j) {
        if (victim.HasBoneWeight()) data.NewBoneWeights.push_back(face.boneWeights[j]);
        data.NewVertices.push_back(face.points[j]);
    }
    ForEachPiece(face, [&](bool left, const auto& points, const auto& normals, const auto& uvs,
                           const auto& boneWeights, Vector3 faceNormal) {
        (left ? data.LeftSide : data.RightSide).AddTriangle(points, normals, uvs, boneWeights, faceNormal, submesh);
    });
}

void MeshCut::Capping(MeshCutData& data) {
    const std::vector<Vector3>& points = data.NewVertices;
    const std::size_t count = points.size();
    if (count == 0) return;

    CutScratch& scratch = Scratch();
    CapSegmentIndex& index = scratch.index;
    index.Build(points);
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
    auto uvOf = [&](const Vector3& p) {
        const Vector3 offset = p - centre;
        return Vector2(0.5f + Vector3::Dot(offset, left), 0.5f + Vector3::Dot(offset, upward));
    };
    const Vector2 centreUv(0.5f, 0.5f);

    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (i + 1) % count;
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[next];
        const std::array<Vector3, 3> points{a, b, centre};
        const std::array<Vector2, 3> uvs{uvOf(a), uvOf(b), centreUv};
        const std::array<BoneWeight, 3> boneWeights{weights ? rimWeights[i] : BoneWeight{},
                                                    weights ? rimWeights[next] : BoneWeight{}, centreWeight};
        const auto [leftReversed, rightReversed] = CutterMeshSide::WindsAgainstEither(points, n);
        data.LeftSide.SetTriangleInOrder(leftBase + i * 3, leftReversed, points, {-n, -n, -n}, uvs, boneWeights);
        data.RightSide.SetTriangleInOrder(rightBase + i * 3, rightReversed, points, {n, n, n}, uvs, boneWeights);
    }
}

} // namespace MeshCutter
