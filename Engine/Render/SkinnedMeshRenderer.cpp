#include "Engine/Render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Transform.h"

namespace engine {
namespace {

/// The normal `n` carried by the 3x3 part of `m` (inverse transpose, through the cofactors so that
/// a flattened axis still gives a direction), normalised.
Vector3 TransformNormal(const Matrix4x4& m, Vector3 n) {
    const Vector3 a0(m.m00, m.m10, m.m20), a1(m.m01, m.m11, m.m21), a2(m.m02, m.m12, m.m22);
    const Vector3 c0 = Vector3::Cross(a1, a2), c1 = Vector3::Cross(a2, a0), c2 = Vector3::Cross(a0, a1);
    const float sign = Vector3::Dot(a0, c0) < 0.0f ? -1.0f : 1.0f;
    return Vector3::Normalize((c0 * n.x + c1 * n.y + c2 * n.z) * sign);
}

/// sum += w * m over the upper 3x4 part, the only part points and normals use.
void Accumulate(Matrix4x4& sum, const Matrix4x4& m, float w) {
    sum.m00 += m.m00 * w, sum.m10 += m.m10 * w, sum.m20 += m.m20 * w;
    sum.m01 += m.m01 * w, sum.m11 += m.m11 * w, sum.m21 += m.m21 * w;
    sum.m02 += m.m02 * w, sum.m12 += m.m12 * w, sum.m22 += m.m22 * w;
    sum.m03 += m.m03 * w, sum.m13 += m.m13 * w, sum.m23 += m.m23 * w;
}

/// Skin matrix of one vertex: the bone's own matrix for a vertex on one bone at full weight, else
/// the weighted sum, built in `blend`; null when its weights are all zero. Throws for a weighted
/// slot whose bone is missing.
const Matrix4x4* SkinMatrix(const BoneWeight& bw, const std::vector<Matrix4x4>& bones, const std::vector<char>& valid,
                            std::size_t vertex, Matrix4x4& blend) {
    const int indices[4] = {bw.boneIndex0, bw.boneIndex1, bw.boneIndex2, bw.boneIndex3};
    const float weights[4] = {bw.weight0, bw.weight1, bw.weight2, bw.weight3};
    int weighted = 0, only = -1;
    for (int k = 0; k < 4; ++k) {
        if (weights[k] == 0.0f) continue;
        const int b = indices[k];
        if (b < 0 || b >= static_cast<int>(bones.size()) || !valid[static_cast<std::size_t>(b)])
            throw InvalidOperationException("Vertex " + std::to_string(vertex) + " is weighted on bone " +
                                            std::to_string(b) + ", which has no live transform or no bind pose.");
        ++weighted;
        only = k;
    }
    if (weighted == 0) return nullptr;
    // The sum over a single full weight is that bone's matrix (points and normals read its upper 3x4).
    if (weighted == 1 && weights[only] == 1.0f) return &bones[static_cast<std::size_t>(indices[only])];
    blend = Matrix4x4::zero();
    for (int k = 0; k < 4; ++k)
        if (weights[k] != 0.0f) Accumulate(blend, bones[static_cast<std::size_t>(indices[k])], weights[k]);
    return &blend;
}

} // namespace

void SkinnedMeshRenderer::SetRootBone(Transform* bone) { _rootBone = Handle<Transform>(bone); }

void SkinnedMeshRenderer::BoneMatrices(const Matrix4x4& frame, std::vector<Matrix4x4>& matrices,
                                       std::vector<char>& valid) const {
    const auto& bindposes = _sharedMesh->bindposes();
    const std::size_t count = _bones.size();
    matrices.assign(count, Matrix4x4::identity());
    valid.assign(count, 0);
    // World matrices of the bones, each from its parent's when the parent is an earlier bone: the
    // same product the transform forms up its whole chain, without walking the chain per bone.
    thread_local std::vector<Matrix4x4> worlds;
    thread_local std::vector<Transform*> live;
    worlds.resize(count);
    live.assign(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        Transform* bone = _bones[i].get();
        if (!bone) continue;
        Transform* parent = bone->parent();
        std::size_t j = i;
        while (j > 0 && live[j - 1] != parent) --j;
        if (parent && j > 0)
            worlds[i] = worlds[j - 1] * Matrix4x4::TRS(bone->localPosition(), bone->localRotation(), bone->localScale());
        else
            worlds[i] = bone->localToWorldMatrix();
        live[i] = bone;
        if (i >= bindposes.size()) continue;
        matrices[i] = frame * (worlds[i] * bindposes[i]);
        valid[i] = 1;
    }
}

void SkinnedMeshRenderer::WorldSkinMatrices(std::vector<Matrix4x4>& matrices, std::vector<char>& valid) const {
    if (!_sharedMesh) {
        matrices.clear();
        valid.clear();
        return;
    }
    BoneMatrices(Matrix4x4::identity(), matrices, valid);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& into) const {
    if (!_sharedMesh) {
        into.Clear();
        return;
    }
    const Mesh& source = *_sharedMesh;
    const auto& vertices = source.vertices();
    const auto& normals = source.normals();
    const auto& weights = source.boneWeights();
    const Transform& own = transform();
    const Matrix4x4 unweighted = Matrix4x4::Scale(own.lossyScale());

    std::vector<Vector3> bakedVertices(vertices.size());
    std::vector<Vector3> bakedNormals(normals.size());
    if (weights.empty()) {
        for (std::size_t i = 0; i < vertices.size(); ++i) bakedVertices[i] = unweighted.MultiplyPoint3x4(vertices[i]);
        for (std::size_t i = 0; i < normals.size(); ++i) bakedNormals[i] = TransformNormal(unweighted, normals[i]);
    } else {
        // F * sum(w * B) = sum(w * (F * B)): the frame goes into the bone matrices once.
        std::vector<Matrix4x4> boneMatrices;
        std::vector<char> valid;
        BoneMatrices(Matrix4x4::TRS(own.position(), own.rotation(), Vector3::one()).inverse(), boneMatrices, valid);
        Matrix4x4 skin;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Matrix4x4* skinned = SkinMatrix(weights[i], boneMatrices, valid, i, skin);
            const Matrix4x4& m = skinned ? *skinned : unweighted;
            bakedVertices[i] = m.MultiplyPoint3x4(vertices[i]);
            if (!normals.empty()) bakedNormals[i] = TransformNormal(m, normals[i]);
        }
    }

    into.Clear();
    into.SetVertices(std::move(bakedVertices));
    into.SetNormals(std::move(bakedNormals));
    into.SetUVs(source.uv());
    into.SetSubMeshCount(source.subMeshCount());
    for (int k = 0; k < source.subMeshCount(); ++k) into.SetIndices(source.GetIndices(k), k);
}

const SkinnedMeshRenderer::BoundsVertices& SkinnedMeshRenderer::DistinctVertices() const {
    BoundsVertices& cache = _boundsVertices;
    const Mesh& source = *_sharedMesh;
    if (cache.mesh.lock() == _sharedMesh && cache.version == source.version()) return cache;
    const auto& vertices = source.vertices();
    const auto& weights = source.boneWeights();
    const std::size_t count = std::min(vertices.size(), weights.size());
    // Alike means alike to the bit, so that the skinned points are the very same.
    auto compare = [&](std::size_t a, std::size_t b) {
        const int c = std::memcmp(&vertices[a], &vertices[b], sizeof(Vector3));
        return c != 0 ? c : std::memcmp(&weights[a], &weights[b], sizeof(BoneWeight));
    };
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
    cache.positions.clear();
    cache.weights.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && compare(order[k - 1], order[k]) == 0) continue;
        cache.positions.push_back(vertices[order[k]]);
        cache.weights.push_back(weights[order[k]]);
    }
    cache.mesh = _sharedMesh;
    cache.version = source.version();
    return cache;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!_sharedMesh) return Bounds(transform().position(), Vector3::zero());
    std::vector<Matrix4x4> boneMatrices;
    std::vector<char> valid;
    if (!_sharedMesh->boneWeights().empty() && !_sharedMesh->vertices().empty())
        BoneMatrices(Matrix4x4::identity(), boneMatrices, valid);
    return BoundsFromSkin(boneMatrices, valid);
}

Bounds SkinnedMeshRenderer::BoundsFromSkin(const std::vector<Matrix4x4>& boneMatrices, const std::vector<char>& valid) const {
    const Transform& own = transform();
    if (!_sharedMesh) return Bounds(own.position(), Vector3::zero());
    const Mesh& source = *_sharedMesh;
    if (!source.boneWeights().empty() && !source.vertices().empty()) {
        // The box of the skinned points is the box of the skinned distinct points.
        const BoundsVertices& distinct = DistinctVertices();
        const auto& vertices = distinct.positions;
        const auto& weights = distinct.weights;
        const Matrix4x4 localToWorld = own.localToWorldMatrix();
        try {
            Matrix4x4 skin;
            Vector3 lo(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity());
            Vector3 hi = -lo;
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                const Matrix4x4* skinned = SkinMatrix(weights[i], boneMatrices, valid, i, skin);
                const Matrix4x4& m = skinned ? *skinned : localToWorld;
                const Vector3 p = m.MultiplyPoint3x4(vertices[i]);
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
            Bounds box;
            box.SetMinMax(lo, hi);
            return box;
        } catch (const InvalidOperationException&) {
            // A bone is missing: fall back to the rest pose under the object's transform.
        }
    }
    return TransformBounds(source.bounds(), own.localToWorldMatrix());
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& visitor) {
    Renderer::VisitFields(visitor);
    Field(visitor, "mesh", _sharedMesh);
    Field(visitor, "bones", _bones);
    Field(visitor, "rootBone", _rootBone);
}

} // namespace engine
