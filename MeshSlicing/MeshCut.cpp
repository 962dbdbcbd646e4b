#include "MeshSlicing/MeshCut.h"

#include <algorithm>
#include <cstddef>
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

// Triangles of one sub-mesh by where they go.
struct SubMeshCounts {
    std::size_t left = 0, right = 0, crossed = 0;
};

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

    // A corner's side depends on its position only, so each vertex is tested once.
    const std::vector<Vector3>& vertices = victimMesh.Vertices;
    std::vector<unsigned char> vertexSides(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v) vertexSides[v] = blade.GetSide(vertices[v]) ? 1 : 0;

    // Check every index list first and count where its triangles go, so that the side buffers are
    // allocated once.
    const std::size_t usable = UsableVertexCount(victimMesh);
    const int subMeshCount = victimMesh.SubMeshCount();
    std::vector<SubMeshCounts> counts(static_cast<std::size_t>(subMeshCount));
    SubMeshCounts total;
    for (int k = 0; k < subMeshCount; ++k) {
        const std::vector<int>& indices = victimMesh.GetIndices(k);
        SubMeshCounts& c = counts[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            if (i + 2 >= indices.size())
                throw IndexOutOfRangeException("Sub-mesh " + std::to_string(k) + " ends with an incomplete triangle: " +
                                               std::to_string(indices.size()) + " indices.");
            int sideSum = 0;
            for (std::size_t corner = i; corner < i + 3; ++corner) {
                const int p = indices[corner];
                if (p < 0 || static_cast<std::size_t>(p) >= usable) ThrowIndexOutside(p, usable);
                sideSum += vertexSides[static_cast<std::size_t>(p)];
            }
            if (sideSum == 3) ++c.left;
            else if (sideSum == 0) ++c.right;
            else ++c.crossed;
        }
        total.left += c.left;
        total.right += c.right;
        total.crossed += c.crossed;
    }
    // Two triangles per side for each crossed one, and about one cap triangle per crossed one.
    Reserve(data.LeftSide, total.left + total.crossed * 3, weights);
    Reserve(data.RightSide, total.right + total.crossed * 3, weights);
    data.NewVertices.reserve(total.crossed * 2);
    if (weights) data.NewBoneWeights.reserve(total.crossed * 2);

    std::array<bool, 3> sides{};
    for (int k = 0; k < subMeshCount; ++k) {
        const SubMeshCounts& c = counts[static_cast<std::size_t>(k)];
        std::vector<int>& leftList = data.LeftSide.SubIndices.emplace_back();
        std::vector<int>& rightList = data.RightSide.SubIndices.emplace_back();
        leftList.reserve((c.left + c.crossed * 2) * 3);
        rightList.reserve((c.right + c.crossed * 2) * 3);
        const std::vector<int>& indices = victimMesh.GetIndices(k);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int p1 = indices[i], p2 = indices[i + 1], p3 = indices[i + 2];
            sides = {vertexSides[static_cast<std::size_t>(p1)] != 0, vertexSides[static_cast<std::size_t>(p2)] != 0,
                     vertexSides[static_cast<std::size_t>(p3)] != 0};
            if (sides[0] == sides[1] && sides[1] == sides[2]) {
                // Checked above against every array a corner is read from.
                if (sides[0]) data.LeftSide.AddCheckedTriangle(p1, p2, p3, leftList);
                else data.RightSide.AddCheckedTriangle(p1, p2, p3, rightList);
            } else {
                CutFace(k, sides, p1, p2, p3, data);
            }
        }
    }

    if (data.LeftSide.Vertices.empty() || data.RightSide.Vertices.empty()) {
        engine::Debug::Log("No need cutting, because all verticies are in one side.");
        return std::nullopt;
    }

    data.LeftSide.SubIndices.emplace_back();
    data.RightSide.SubIndices.emplace_back();
    Capping(data);
    return std::array<CutterMesh, 2>{ToMesh(data.LeftSide), ToMesh(data.RightSide)};
}

void MeshCut::CutFace(int submesh, const std::array<bool, 3>& sides, int index1, int index2, int index3,
                      MeshCutData& data) {
    const CutterMesh& victim = data.VictimMesh;
    const bool weights = victim.HasBoneWeight();
    const std::size_t usable = UsableVertexCount(victim);

    // A side with one corner holds it twice; of two corners on a side the one met first is entry 0.
    std::array<Corner, 2> left{}, right{};
    bool leftMet = false, rightMet = false;
    const std::array<int, 3> indices{index1, index2, index3};
    for (std::size_t c = 0; c < 3; ++c) {
        const Corner corner = ReadCorner(victim, indices[c], usable);
        std::array<Corner, 2>& target = sides[c] ? left : right;
        bool& met = sides[c] ? leftMet : rightMet;
        if (!met) target[0] = corner;
        target[1] = corner;
        met = true;
    }

    // Each crossing is computed from the left corner toward the right one, so that both triangles of a
    // shared edge get the same bits.
    std::array<Vector3, 2> points, normals;
    std::array<Vector2, 2> uvs;
    std::array<BoneWeight, 2> boneWeights{};
    for (std::size_t j = 0; j < 2; ++j) {
        const Vector3 edge = right[j].position - left[j].position;
        const engine::Ray ray(left[j].position, Vector3::Normalize(edge));
        float distance = 0.0f;
        data.Blade.Raycast(ray, distance);
        const float t = distance / edge.magnitude();
        points[j] = Vector3::Lerp(left[j].position, right[j].position, t);
        uvs[j] = Vector2::Lerp(left[j].uv, right[j].uv, t);
        normals[j] = Vector3::Lerp(left[j].normal, right[j].normal, t);
        if (weights) {
            boneWeights[j] = LerpWeights(left[j].weight, right[j].weight, t);
            data.NewBoneWeights.push_back(boneWeights[j]);
        }
        data.NewVertices.push_back(points[j]);
    }

    // Two triangles per side; on the side with a single corner the second one has no area.
    data.LeftSide.AddTriangle({left[0].position, points[0], points[1]}, {left[0].normal, normals[0], normals[1]},
                              {left[0].uv, uvs[0], uvs[1]}, {left[0].weight, boneWeights[0], boneWeights[1]},
                              normals[0], submesh);
    data.LeftSide.AddTriangle({left[0].position, left[1].position, points[1]},
                              {left[0].normal, left[1].normal, normals[1]}, {left[0].uv, left[1].uv, uvs[1]},
                              {left[0].weight, left[1].weight, boneWeights[1]}, normals[1], submesh);
    data.RightSide.AddTriangle({right[0].position, points[0], points[1]}, {right[0].normal, normals[0], normals[1]},
                               {right[0].uv, uvs[0], uvs[1]}, {right[0].weight, boneWeights[0], boneWeights[1]},
                               normals[0], submesh);
    data.RightSide.AddTriangle({right[0].position, right[1].position, points[1]},
                               {right[0].normal, right[1].normal, normals[1]}, {right[0].uv, right[1].uv, uvs[1]},
                               {right[0].weight, right[1].weight, boneWeights[1]}, normals[1], submesh);
}

void MeshCut::Capping(MeshCutData& data) {
    const std::vector<Vector3>& points = data.NewVertices;
    const std::size_t count = points.size();
    if (count == 0) return;

    // Polygons as lists of new-vertex numbers, closed once all are chained.
    std::vector<std::size_t> polygon;
    polygon.reserve(count);
    std::vector<std::size_t> polygonStarts;
    const CapSegmentIndex index(points);
    // "Used" is exact: one flag per class of points with the same bits.
    std::vector<unsigned char> used(count, 0);
    auto isUsed = [&](std::size_t vertex) { return used[index.ExactClass(vertex)] != 0; };
    auto markUsed = [&](std::size_t vertex) { used[index.ExactClass(vertex)] = 1; };

    // The vertex segment `c` would append to a chain ending at the point it was found for, or -1.
    // Same rule, same order of the two tests as a scan over all segments.
    auto appendable = [&](const CapSegmentIndex::Candidate& c) -> long long {
        const std::size_t start = static_cast<std::size_t>(c.segment) * 2;
        if (c.startMatches && !used[c.endClass]) return static_cast<long long>(start + 1);
        if (c.endMatches && !used[c.startClass]) return static_cast<long long>(start);
        return -1;
    };

    for (std::size_t i = 0; i < count; ++i) {
        if (isUsed(i)) continue;
        if (i + 1 >= count)
            throw IndexOutOfRangeException("A cap outline starts at the last cut point (" + std::to_string(i) +
                                           "), which has no partner.");
        polygonStarts.push_back(polygon.size());
        polygon.push_back(i);
        polygon.push_back(i + 1);
        markUsed(i);
        markUsed(i + 1);

        // Passes over the segments in order, each test against the chain's current end, until a whole
        // pass appends nothing. Only segments with an end near the chain's end can append, so each
        // step takes the index's list of those and the first one at or after the pass position; when
        // none is left, a pass that appended starts over from the first segment.
        std::size_t last = i + 1;
        std::size_t position = 0; // first segment the current pass has not tested yet
        bool passAppended = false;
        for (;;) {
            long long next = -1, firstInNextPass = -1;
            std::size_t nextSegment = 0;
            const auto [nearBegin, nearEnd] = index.NearPoint(last);
            for (const CapSegmentIndex::Candidate* c = nearBegin; c != nearEnd; ++c) {
                const long long vertex = appendable(*c);
                if (vertex < 0) continue;
                if (static_cast<std::size_t>(c->segment) >= position) {
                    next = vertex;
                    nextSegment = static_cast<std::size_t>(c->segment);
                    break;
                }
                if (firstInNextPass < 0) {
                    firstInNextPass = vertex;
                    nextSegment = static_cast<std::size_t>(c->segment);
                }
            }
            if (next < 0) {
                if (!passAppended || firstInNextPass < 0) break;
                next = firstInNextPass; // the next pass, from segment 0, finds this one first
            }
            last = static_cast<std::size_t>(next);
            markUsed(last);
            polygon.push_back(last);
            position = nextSegment + 1;
            passAppended = true;
        }
    }

    // Each polygon of n vertices adds n triangles of three vertices to each side.
    const bool weights = data.VictimMesh.HasBoneWeight();
    const std::size_t extra = polygon.size() * 3;
    for (CutterMeshSide* side : {&data.LeftSide, &data.RightSide}) {
        Reserve(*side, side->Vertices.size() / 3 + polygon.size(), weights);
        side->SubIndices.back().reserve(extra);
    }
    polygonStarts.push_back(polygon.size());
    for (std::size_t p = 0; p + 1 < polygonStarts.size(); ++p) {
        data.CapVertpolygon.clear();
        data.CapBoneWeightpolygon.clear();
        for (std::size_t e = polygonStarts[p]; e < polygonStarts[p + 1]; ++e) {
            data.CapVertpolygon.push_back(points[polygon[e]]);
            if (weights) data.CapBoneWeightpolygon.push_back(data.NewBoneWeights.at(polygon[e]));
        }
        FillCap(data);
    }
}

void MeshCut::FillCap(MeshCutData& data) {
    const std::vector<Vector3>& polygon = data.CapVertpolygon;
    const std::size_t count = polygon.size();
    if (count == 0) return;
    const Vector3 n = data.Blade.Normal();

    Vector3 sum;
    for (const Vector3& p : polygon) sum += p;
    const Vector3 centre = sum / static_cast<float>(count);

    // Centre weight: the four bones with the largest summed weight along the rim (ties: the bone met
    // first), renormalised.
    const std::vector<BoneWeight>& rimWeights = data.CapBoneWeightpolygon;
    const bool weights = data.VictimMesh.HasBoneWeight();
    if (weights && rimWeights.size() != count)
        throw IndexOutOfRangeException("The cap polygon has " + std::to_string(count) + " points but " +
                                       std::to_string(rimWeights.size()) + " bone weights.");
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

    CutterMeshSide& leftSide = data.LeftSide;
    CutterMeshSide& rightSide = data.RightSide;
    const int leftCap = static_cast<int>(leftSide.SubIndices.size()) - 1;
    const int rightCap = static_cast<int>(rightSide.SubIndices.size()) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (i + 1) % count;
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[next];
        const std::array<Vector3, 3> points{a, b, centre};
        const std::array<Vector2, 3> uvs{uvOf(a), uvOf(b), centreUv};
        const std::array<BoneWeight, 3> boneWeights{weights ? rimWeights[i] : BoneWeight{},
                                                    weights ? rimWeights[next] : BoneWeight{}, centreWeight};
        leftSide.AddTriangle(points, {-n, -n, -n}, uvs, boneWeights, -n, leftCap);
        rightSide.AddTriangle(points, {n, n, n}, uvs, boneWeights, n, rightCap);
    }
}

} // namespace MeshCutter
