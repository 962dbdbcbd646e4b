/*
 * Cuts a triangle mesh by a plane into two capped halves. Cut tests the corners of each triangle
 * against the plane: a triangle on one side goes whole to that Side, and a crossed one goes
 * through CutFace, which gives pieces to both and records the crossing segment in Data. If both
 * sides received vertices, Capping chains the recorded segments into polygons and hands each to
 * FillCap, which adds a fan to both sides. Data carries this state between the steps, so slicing
 * must be finished, and an extra index list appended to each side, before Capping runs.
 */
#pragma once
// The slicing and capping loops written out in their plainest form: every corner
// tested on its own, every chaining pass a scan over all segments, the used-vertex list searched from
// the front. Slow on purpose; the differential tests hold MeshCut to these outputs bit for bit.
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Engine/Math/Math.h"
#include "MeshSlicing/CutterMesh.h"
#include "MeshSlicing/CutterPlane.h"

namespace reference_cut {

using engine::BoneWeight;
using engine::Vector2;
using engine::Vector3;
using MeshCutter::CutterMesh;
using MeshCutter::CutterPlane;

// One half under construction. The vertex arrays run in parallel, and no vertex is shared between
// triangles: each one appends three of its own. `boneWeights` is filled only when the target mesh
// has bone weights, otherwise it stays empty.
struct Side {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    std::vector<BoneWeight> boneWeights;
    std::vector<std::vector<int>> subIndices;
    const CutterMesh* target = nullptr;

    void AddTriangle(int p1, int p2, int p3, int submesh) {
        // Must be read before any vertex is appended, since it is the index of the first new
        // corner. With 6 vertices present the triangle gets indices 6, 7 and 8, both in its
        // sub-mesh list and in the overall list.
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 3; ++k) subIndices.at(submesh).push_back(base + k);
        for (int k = 0; k < 3; ++k) triangles.push_back(base + k);
        const int p[3] = {p1, p2, p3};
        // The checked access makes an index outside the snapshot's arrays throw. The index lists
        // have already grown by then, so a side is not usable after an exception.
        for (int k = 0; k < 3; ++k) vertices.push_back(target->Vertices.at(p[k]));
        for (int k = 0; k < 3; ++k) normals.push_back(target->Normals.at(p[k]));
        for (int k = 0; k < 3; ++k) uvs.push_back(target->UVs.at(p[k]));
        if (target->HasBoneWeight())
            for (int k = 0; k < 3; ++k) boneWeights.push_back(target->BoneWeights.at(p[k]));
    }

    void AddTriangle(const Vector3 (&points3)[3], const Vector3 (&normals3)[3], const Vector2 (&uvs3)[3],
                     const BoneWeight (&weights3)[3], Vector3 faceNormal, int submesh) {
        // The winding is found by comparing the triangle's geometric normal with the wanted
        // facing. Only the sign of the dot product counts; a result of exactly zero keeps the
        // order given.
        const Vector3 c = Vector3::Cross((points3[1] - points3[0]).normalized(), (points3[2] - points3[0]).normalized());
        int order[3] = {0, 1, 2};
        if (Vector3::Dot(c, faceNormal) < 0) {
            // Exchanging the first and last corner reverses the winding: (a, b, c) is stored as
            // (c, b, a). The same order is applied to normals, UVs and weights below, so each
            // corner keeps its own attributes.
            order[0] = 2;
            order[2] = 0;
        }
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 3; ++k) subIndices.at(submesh).push_back(base + k);
        for (int k = 0; k < 3; ++k) triangles.push_back(base + k);
        for (int k : order) vertices.push_back(points3[k]);
        for (int k : order) normals.push_back(normals3[k]);
        for (int k : order) uvs.push_back(uvs3[k]);
        if (target->HasBoneWeight())
            for (int k : order) boneWeights.push_back(weights3[k]);
    }
};

struct Data {
    // Held by reference, and both sides keep a pointer to the same mesh, so the victim must
    // outlive this object.
    const CutterMesh& victim;
    CutterPlane blade;
    Side left, right;
    // Filled two at a time by CutFace, so entries 2m and 2m + 1 are the ends of one segment.
    // Capping steps through it in pairs and depends on that layout.
    std::vector<Vector3> newVertices;
    std::vector<BoneWeight> newBoneWeights;
    // Points already used by any polygon. It is cleared once at the start of Capping and kept from
    // one polygon to the next, which stops an outline from being capped again from another of its
    // points.
    std::vector<Vector3> capVertTracker;
    std::vector<Vector3> capVertpolygon;
    std::vector<BoneWeight> capBoneWeightpolygon;

    Data(const CutterMesh& victim_, const CutterPlane& blade_) : victim(victim_), blade(blade_) {
        left.target = &victim;
        right.target = &victim;
    }
};

// Membership is decided by ExactlyEqual, while Capping matches segment ends with operator==. The
// two tests are separate, and changing either one can change the polygons.
inline bool TrackerContains(const std::vector<Vector3>& tracker, Vector3 v) {
    for (const Vector3& t : tracker)
        if (Vector3::ExactlyEqual(t, v)) return true;
    return false;
}

// Expects corners on both sides of the plane; Cut calls it only then. With all three on one side,
// the other side's slots would keep their initial values and produce false geometry.
inline void CutFace(int submesh, const bool sides[3], int index1, int index2, int index3, Data& data) {
    const CutterMesh& victim = data.victim;
    Vector3 leftPoints[2]{}, leftNormals[2]{}, rightPoints[2]{}, rightNormals[2]{};
    Vector2 leftUvs[2]{}, rightUvs[2]{};
    BoneWeight leftWeights[2]{}, rightWeights[2]{};
    bool didLeft = false, didRight = false;
    const int indices[3] = {index1, index2, index3};
    for (int c = 0; c < 3; ++c) {
        const int p = indices[c];
        if (sides[c]) {
            if (!didLeft) {
                didLeft = true;
                // The first corner met on a side fills both slots, and a second one overwrites
                // slot 1. For sides {true, false, false} both left slots hold index1 while the
                // right slots hold index2 and index3. Pairing slot j of the left with slot j of
                // the right therefore gives exactly the two crossed edges.
                leftPoints[0] = leftPoints[1] = victim.Vertices.at(p);
                leftUvs[0] = leftUvs[1] = victim.UVs.at(p);
                leftNormals[0] = leftNormals[1] = victim.Normals.at(p);
                if (victim.HasBoneWeight()) leftWeights[0] = leftWeights[1] = victim.BoneWeights.at(p);
            } else {
                leftPoints[1] = victim.Vertices.at(p);
                leftUvs[1] = victim.UVs.at(p);
                leftNormals[1] = victim.Normals.at(p);
                if (victim.HasBoneWeight()) leftWeights[1] = victim.BoneWeights.at(p);
            }
        } else {
            if (!didRight) {
                didRight = true;
                rightPoints[0] = rightPoints[1] = victim.Vertices.at(p);
                rightUvs[0] = rightUvs[1] = victim.UVs.at(p);
                rightNormals[0] = rightNormals[1] = victim.Normals.at(p);
                if (victim.HasBoneWeight()) rightWeights[0] = rightWeights[1] = victim.BoneWeights.at(p);
            } else {
                rightPoints[1] = victim.Vertices.at(p);
                rightUvs[1] = victim.UVs.at(p);
                rightNormals[1] = victim.Normals.at(p);
                if (victim.HasBoneWeight()) rightWeights[1] = victim.BoneWeights.at(p);
            }
        }
    }

    Vector3 newVertex[2], newNormal[2];
    Vector2 newUv[2];
    BoneWeight newWeight[2]{};
    for (int j = 0; j < 2; ++j) {
        float distance = 0;
        // The direction is normalized, so the distance is in mesh units and must be divided by the
        // edge length to become a fraction. On an edge of length 4 crossed 1 unit from the left
        // corner, t is 0.25.
        data.blade.Raycast(engine::Ray(leftPoints[j], (rightPoints[j] - leftPoints[j]).normalized()), distance);
        const float t = distance / (rightPoints[j] - leftPoints[j]).magnitude();
        newVertex[j] = Vector3::Lerp(leftPoints[j], rightPoints[j], t);
        newUv[j] = Vector2::Lerp(leftUvs[j], rightUvs[j], t);
        newNormal[j] = Vector3::Lerp(leftNormals[j], rightNormals[j], t);
        if (victim.HasBoneWeight()) {
            BoneWeight w;
            // The new vertex takes its bone indices from the left corner; only the weights are
            // interpolated, slot by slot. Weights 0.8 and 0.4 at t = 0.25 give 0.7.
            w.boneIndex0 = leftWeights[j].boneIndex0;
            w.boneIndex1 = leftWeights[j].boneIndex1;
            w.boneIndex2 = leftWeights[j].boneIndex2;
            w.boneIndex3 = leftWeights[j].boneIndex3;
            w.weight0 = engine::Mathf::Lerp(leftWeights[j].weight0, rightWeights[j].weight0, t);
            w.weight1 = engine::Mathf::Lerp(leftWeights[j].weight1, rightWeights[j].weight1, t);
            w.weight2 = engine::Mathf::Lerp(leftWeights[j].weight2, rightWeights[j].weight2, t);
            w.weight3 = engine::Mathf::Lerp(leftWeights[j].weight3, rightWeights[j].weight3, t);
            newWeight[j] = w;
            data.newBoneWeights.push_back(w);
        }
        // Pushed in step with `newBoneWeights`, so one index serves both lists when the mesh has
        // weights.
        data.newVertices.push_back(newVertex[j]);
    }

    // Each side's part is treated as the quad L0, L1, N1, N0 and split along L0-N1. A side with a
    // single corner has L0 equal to L1, so its second triangle has no area but is still added:
    // every cut triangle puts six vertices on each side. The interpolated normals tell AddTriangle
    // which way to face.
    data.left.AddTriangle({leftPoints[0], newVertex[0], newVertex[1]}, {leftNormals[0], newNormal[0], newNormal[1]},
                          {leftUvs[0], newUv[0], newUv[1]}, {leftWeights[0], newWeight[0], newWeight[1]}, newNormal[0],
                          submesh);
    data.left.AddTriangle({leftPoints[0], leftPoints[1], newVertex[1]}, {leftNormals[0], leftNormals[1], newNormal[1]},
                          {leftUvs[0], leftUvs[1], newUv[1]}, {leftWeights[0], leftWeights[1], newWeight[1]},
                          newNormal[1], submesh);
    data.right.AddTriangle({rightPoints[0], newVertex[0], newVertex[1]}, {rightNormals[0], newNormal[0], newNormal[1]},
                           {rightUvs[0], newUv[0], newUv[1]}, {rightWeights[0], newWeight[0], newWeight[1]},
                           newNormal[0], submesh);
    data.right.AddTriangle({rightPoints[0], rightPoints[1], newVertex[1]},
                           {rightNormals[0], rightNormals[1], newNormal[1]}, {rightUvs[0], rightUvs[1], newUv[1]},
                           {rightWeights[0], rightWeights[1], newWeight[1]}, newNormal[1], submesh);
}

inline void FillCap(Data& data) {
    const Vector3 n = data.blade.Normal();
    const auto& polygon = data.capVertpolygon;
    const int count = static_cast<int>(polygon.size());
    Vector3 center = Vector3::zero();
    for (const Vector3& p : polygon) center += p;
    // Capping starts every polygon with two points, so the count is not zero here.
    center = center / static_cast<float>(count);

    BoneWeight centerWeight{};
    if (data.victim.HasBoneWeight()) {
        std::vector<int> bones;
        std::vector<float> sums;
        // Sums the weight per bone over the whole outline. Bones are kept in the order first met,
        // which the selection below relies on for ties.
        auto add = [&](int bone, float weight) {
            for (std::size_t b = 0; b < bones.size(); ++b)
                if (bones[b] == bone) {
                    sums[b] += weight;
                    return;
                }
            bones.push_back(bone);
            sums.push_back(weight);
        };
        for (const BoneWeight& w : data.capBoneWeightpolygon) {
            add(w.boneIndex0, w.weight0);
            add(w.boneIndex1, w.weight1);
            add(w.boneIndex2, w.weight2);
            add(w.boneIndex3, w.weight3);
        }
        // Largest sum first; ties in the order met (pick the first maximum each time).
        std::vector<bool> takenFlags(bones.size(), false);
        std::vector<int> order;
        for (std::size_t round = 0; round < bones.size() && round < 4; ++round) {
            int best = -1;
            for (std::size_t b = 0; b < bones.size(); ++b)
                if (!takenFlags[b] && (best < 0 || sums[b] > sums[static_cast<std::size_t>(best)])) best = static_cast<int>(b);
            takenFlags[static_cast<std::size_t>(best)] = true;
            order.push_back(best);
        }
        // Dividing by the sum of the chosen bones makes the kept weights add up to one again. Sums
        // 3, 1, 2, 1, 1 keep 3, 2, 1, 1 with a total of 7, so the first weight becomes 3/7.
        float total = 0;
        for (int b : order) total += sums[static_cast<std::size_t>(b)];
        int* idx[4] = {&centerWeight.boneIndex0, &centerWeight.boneIndex1, &centerWeight.boneIndex2, &centerWeight.boneIndex3};
        float* wt[4] = {&centerWeight.weight0, &centerWeight.weight1, &centerWeight.weight2, &centerWeight.weight3};
        for (std::size_t j = 0; j < order.size(); ++j) {
            *idx[j] = bones[static_cast<std::size_t>(order[j])];
            *wt[j] = sums[static_cast<std::size_t>(order[j])] / total;
        }
    }

    const Vector3 upward(n.y, -n.x, n.z);
    const Vector3 left = Vector3::Cross(n, upward);
    for (int i = 0; i < count; ++i) {
        const Vector3 a = polygon[static_cast<std::size_t>(i)];
        // The modulo joins the last point back to the first, so the outline needs no repeated end
        // point: four points give the edges 0-1, 1-2, 2-3 and 3-0.
        const Vector3 b = polygon[static_cast<std::size_t>((i + 1) % count)];
        // The UV is the point's offset from the centre along the two axes, moved so the centre
        // lies at (0.5, 0.5). Offsets of 0.2 and -0.1 give (0.7, 0.4). Nothing is scaled, so large
        // caps run outside 0 to 1.
        const Vector2 uvA(0.5f + Vector3::Dot(a - center, left), 0.5f + Vector3::Dot(a - center, upward));
        const Vector2 uvB(0.5f + Vector3::Dot(b - center, left), 0.5f + Vector3::Dot(b - center, upward));
        BoneWeight wa{}, wb{};
        if (data.victim.HasBoneWeight()) {
            wa = data.capBoneWeightpolygon[static_cast<std::size_t>(i)];
            wb = data.capBoneWeightpolygon[static_cast<std::size_t>((i + 1) % count)];
        }
        // The left half lies on the side the normal points to, so its cap faces along -n and the
        // right one along n. Both go to the last index list, which must be the one appended for
        // the cap.
        data.left.AddTriangle({a, b, center}, {-n, -n, -n}, {uvA, uvB, Vector2(0.5f, 0.5f)}, {wa, wb, centerWeight}, -n,
                              static_cast<int>(data.left.subIndices.size()) - 1);
        data.right.AddTriangle({a, b, center}, {n, n, n}, {uvA, uvB, Vector2(0.5f, 0.5f)}, {wa, wb, centerWeight}, n,
                               static_cast<int>(data.right.subIndices.size()) - 1);
    }
}

inline void Capping(Data& data) {
    const auto& nv = data.newVertices;
    const bool weights = data.victim.HasBoneWeight();
    data.capVertTracker.clear();
    for (std::size_t i = 0; i < nv.size(); ++i) {
        if (TrackerContains(data.capVertTracker, nv[i])) continue;
        data.capVertpolygon.clear();
        data.capBoneWeightpolygon.clear();
        data.capVertpolygon.push_back(nv[i]);
        // Throws when i is the last entry; the unchecked reads of i + 1 below rely on this line
        // having run first.
        data.capVertpolygon.push_back(nv.at(i + 1));
        if (weights) {
            data.capBoneWeightpolygon.push_back(data.newBoneWeights[i]);
            data.capBoneWeightpolygon.push_back(data.newBoneWeights[i + 1]);
        }
        data.capVertTracker.push_back(nv[i]);
        data.capVertTracker.push_back(nv[i + 1]);
        bool isDone = false;
        // Passes repeat until one adds nothing. Segments (A,B), (B,C), (C,A) start as A, B; the
        // first pass adds C, the second finds A already tracked and stops. Each added point must
        // be untracked, so the loop ends.
        while (!isDone) {
            isDone = true;
            for (std::size_t k = 0; k < nv.size(); k += 2) {
                // Read again for every segment, so one pass can follow several segments when they
                // happen to be stored in order.
                const Vector3 last = data.capVertpolygon.back();
                if (nv[k] == last && !TrackerContains(data.capVertTracker, nv[k + 1])) {
                    isDone = false;
                    data.capVertpolygon.push_back(nv[k + 1]);
                    if (weights) data.capBoneWeightpolygon.push_back(data.newBoneWeights[k + 1]);
                    data.capVertTracker.push_back(nv[k + 1]);
                } else if (nv[k + 1] == last && !TrackerContains(data.capVertTracker, nv[k])) {
                    isDone = false;
                    data.capVertpolygon.push_back(nv[k]);
                    if (weights) data.capBoneWeightpolygon.push_back(data.newBoneWeights[k]);
                    data.capVertTracker.push_back(nv[k]);
                }
            }
        }
        FillCap(data);
    }
}

/// The two halves, or nothing when a side stays empty; throws on bad input.
inline std::optional<std::array<CutterMesh, 2>> Cut(const CutterMesh& victim, const CutterPlane& blade) {
    Data data(victim, blade);
    bool sides[3];
    for (int k = 0; k < victim.SubMeshCount(); ++k) {
        // Added to both sides for each sub-mesh, even if one gets no triangles, so sub-mesh k
        // keeps its number in both halves.
        data.left.subIndices.emplace_back();
        data.right.subIndices.emplace_back();
        const std::vector<int>& indices = victim.GetIndices(k);
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // An index count that is not a multiple of three throws here instead of dropping the
            // remainder.
            const int p1 = indices.at(i), p2 = indices.at(i + 1), p3 = indices.at(i + 2);
            sides[0] = blade.GetSide(victim.Vertices.at(p1));
            sides[1] = blade.GetSide(victim.Vertices.at(p2));
            sides[2] = blade.GetSide(victim.Vertices.at(p3));
            if (sides[0] == sides[1] && sides[0] == sides[2]) {
                if (sides[0]) data.left.AddTriangle(p1, p2, p3, k);
                else data.right.AddTriangle(p1, p2, p3, k);
            } else {
                CutFace(k, sides, p1, p2, p3, data);
            }
        }
    }
    // A crossed triangle adds vertices to both sides, so an empty side means that nothing was
    // crossed and there is nothing to cap. An empty victim also ends here.
    if (data.left.vertices.empty() || data.right.vertices.empty()) return std::nullopt;
    // The cap's own sub-mesh, so each half has one more than the victim. It stays empty when the
    // plane passes between separate parts without crossing a triangle.
    data.left.subIndices.emplace_back();
    data.right.subIndices.emplace_back();
    Capping(data);
    std::array<CutterMesh, 2> result;
    Side* sidesOut[2] = {&data.left, &data.right};
    for (int s = 0; s < 2; ++s) {
        result[static_cast<std::size_t>(s)].Vertices = sidesOut[s]->vertices;
        result[static_cast<std::size_t>(s)].Triangles = sidesOut[s]->triangles;
        result[static_cast<std::size_t>(s)].Normals = sidesOut[s]->normals;
        result[static_cast<std::size_t>(s)].UVs = sidesOut[s]->uvs;
        result[static_cast<std::size_t>(s)].BoneWeights = sidesOut[s]->boneWeights;
        result[static_cast<std::size_t>(s)].SetIndices(sidesOut[s]->subIndices);
    }
    return result;
}

} // namespace reference_cut
