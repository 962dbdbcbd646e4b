/*
 * Builds one side of a cut by appending triangles that own their three vertices. The index form of
 * AddTriangle copies corners from the target mesh, the point form takes them ready made, and Grow
 * adds zeroed vertices for the caller to overwrite. Each keeps the vertex arrays the same length
 * and writes the same new numbers to Triangles and to one sub-mesh list. That list must already be
 * in SubIndices, and the target mesh must be set before triangles are added if bone weights are to
 * be stored.
 */
#include "MeshSlicing/CutterMeshSide.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "MeshSlicing/CutterMesh.h"

namespace MeshCutter {

using engine::BoneWeight;
using engine::Vector2;
using engine::Vector3;

void CutterMeshSide::ClearAll() {
    Vertices.clear();
    Normals.clear();
    UVs.clear();
    Triangles.clear();
    // Until new lists are put in, adding a triangle throws; the target mesh stays set.
    SubIndices.clear();
    BoneWeights.clear();
}

// The reference holds only while SubIndices keeps its size: adding a sub-mesh list may move the
// lists.
std::vector<int>& CutterMeshSide::SubMeshList(int submesh) {
    if (submesh < 0 || static_cast<std::size_t>(submesh) >= SubIndices.size())
        throw engine::IndexOutOfRangeException("Sub-mesh list " + std::to_string(submesh) + " does not exist; the side has " +
                                               std::to_string(SubIndices.size()) + ".");
    return SubIndices[static_cast<std::size_t>(submesh)];
}

namespace {

// Appends `count` zero elements. resize() value-initialises one element at a time (the math types are not
// trivial); a ranged insert from a block of zeros is a plain memory copy, several times cheaper.
template <class T>
void AppendZeros(std::vector<T>& values, std::size_t count) {
    constexpr std::size_t kBlock = 512;
    static const std::array<T, kBlock> zeros{};
    values.reserve(values.size() + count);
    // In blocks: 1300 elements go in as 512, 512 and 276.
    while (count > 0) {
        const std::size_t n = std::min(count, kBlock);
        values.insert(values.end(), zeros.data(), zeros.data() + n);
        count -= n;
    }
}

} // namespace

std::size_t CutterMeshSide::Grow(std::size_t triangles, int submesh) {
    // Looked up first, so that a missing list throws before any array has grown.
    std::vector<int>& list = SubMeshList(submesh);
    const std::size_t base = Vertices.size();
    const std::size_t size = base + triangles * 3;
    AppendZeros(Vertices, size - base);
    AppendZeros(Normals, size - base);
    AppendZeros(UVs, size - base);
    if (StoresBoneWeights()) AppendZeros(BoneWeights, size - base);
    // The new vertices' numbers base, base + 1, ... are entries base.. of a table 0, 1, 2, ... that each
    // thread keeps and extends when a side grows beyond it: copied, not counted out each time.
    thread_local std::vector<int> counting;
    if (counting.size() < size) {
        const std::size_t from = counting.size();
        // At least doubled, so that a slowly growing side seldom refills the table: with 300
        // entries and 400 needed it grows to 600, and only entries 300 to 599 are written.
        counting.resize(std::max(size, from * 2));
        for (std::size_t i = from; i < counting.size(); ++i) counting[i] = static_cast<int>(i);
    }
    // Taken after the resize, which may move the table. With base 6 and two triangles, the numbers
    // 6 to 11 go to both lists.
    const int* numbers = counting.data() + base;
    Triangles.insert(Triangles.end(), numbers, numbers + triangles * 3);
    list.insert(list.end(), numbers, numbers + triangles * 3);
    return base;
}

void CutterMeshSide::AddTriangle(int p1, int p2, int p3, int submesh) {
    if (!_targetMesh) throw engine::InvalidOperationException("The side has no target mesh to copy triangles from.");
    const CutterMesh& target = *_targetMesh;
    const bool weights = target.HasBoneWeight();
    // The shortest array decides: with 100 positions but 90 uvs, index 90 is refused, because one
    // index reads all of them.
    std::size_t limit = std::min({target.Vertices.size(), target.Normals.size(), target.UVs.size()});
    if (weights) limit = std::min(limit, target.BoneWeights.size());
    for (int p : {p1, p2, p3})
        if (p < 0 || static_cast<std::size_t>(p) >= limit)
            throw engine::IndexOutOfRangeException("Vertex index " + std::to_string(p) +
                                                   " lies outside the mesh's arrays (usable length " +
                                                   std::to_string(limit) + ").");
    // Still ahead of the first push_back, so a throw leaves the side unchanged.
    std::vector<int>& list = SubMeshList(submesh);

    const int base = static_cast<int>(Vertices.size());
    for (int i = base; i < base + 3; ++i) list.push_back(i);
    for (int i = base; i < base + 3; ++i) Triangles.push_back(i);
    for (int p : {p1, p2, p3}) {
        const auto i = static_cast<std::size_t>(p);
        Vertices.push_back(target.Vertices[i]);
        Normals.push_back(target.Normals[i]);
        UVs.push_back(target.UVs[i]);
        if (weights) BoneWeights.push_back(target.BoneWeights[i]);
    }
}

void CutterMeshSide::AddTriangle(const std::array<Vector3, 3>& points3, const std::array<Vector3, 3>& normals3,
                                 const std::array<Vector2, 3>& uvs3, const std::array<BoneWeight, 3>& boneWeights3,
                                 Vector3 faceNormal, int submesh) {
    std::vector<int>& list = SubMeshList(submesh);
    const bool reversed = WindsAgainst(points3, faceNormal);

    const int base = static_cast<int>(Vertices.size());
    for (int i = base; i < base + 3; ++i) list.push_back(i);
    for (int i = base; i < base + 3; ++i) Triangles.push_back(i);
    // False without a target mesh, so this form also works when none is set.
    const bool weights = StoresBoneWeights();
    for (int corner = 0; corner < 3; ++corner) {
        // Reversing maps corners 0, 1, 2 to 2, 1, 0. Normal, uv and weight are read with the same
        // index, so they stay with their point.
        const std::size_t i = reversed ? static_cast<std::size_t>(2 - corner) : static_cast<std::size_t>(corner);
        Vertices.push_back(points3[i]);
        Normals.push_back(normals3[i]);
        UVs.push_back(uvs3[i]);
        if (weights) BoneWeights.push_back(boneWeights3[i]);
    }
}

} // namespace MeshCutter
