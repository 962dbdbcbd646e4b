#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Engine/Math/BoneWeight.h"
#include "Engine/Math/Vector3.h"
#include "MeshSlicing/CutterMesh.h"
#include "MeshSlicing/CutterMeshSide.h"
#include "MeshSlicing/CutterPlane.h"

namespace MeshCutter {

class CutterObject;

/// Slices a mesh snapshot by a plane into two capped halves. Pure geometry over plain arrays: runs on
/// the cut's worker thread and touches no engine object; cuts running at the same time share nothing.
class MeshCut {
public:
    /// The working state of one cut.
    struct MeshCutData {
        /// Creates both sides (with `victimMesh` as their target mesh) and the empty working lists.
        /// `victimMesh` must outlive the data.
        MeshCutData(const CutterMesh& victimMesh, const CutterPlane& blade);

        /// The snapshot being cut.
        const CutterMesh& VictimMesh;
        /// The cutting plane in the snapshot's frame.
        CutterPlane Blade;
        /// What lies on the side the plane normal points to.
        CutterMeshSide LeftSide;
        /// Everything else.
        CutterMeshSide RightSide;
        /// Points where the plane crosses triangle edges; entries 2m and 2m + 1 are the ends of one segment.
        std::vector<engine::Vector3> NewVertices;
        /// Their bone weights, one per new vertex when the snapshot has bone weights.
        std::vector<engine::BoneWeight> NewBoneWeights;
        /// The cap polygon being closed.
        std::vector<engine::Vector3> CapVertpolygon;
        /// Its bone weights (empty without bone weights).
        std::vector<engine::BoneWeight> CapBoneWeightpolygon;
    };

    /// The halves of `victim`'s snapshot cut by `blade` (in the snapshot's frame): left (normal's side)
    /// first. Empty, after an information line in the log, when one side gets no vertex. Throws on bad
    /// input (incomplete index lists, indices outside the arrays, a cap outline without partner).
    static std::optional<std::array<CutterMesh, 2>> Cut(const CutterObject& victim, const CutterPlane& blade);
    /// The same for a bare snapshot.
    static std::optional<std::array<CutterMesh, 2>> Cut(const CutterMesh& victimMesh, const CutterPlane& blade);

    /// Splits the crossed triangle (index1, index2, index3) of sub-mesh `submesh` into two triangles on
    /// each side and records the two crossing points; `sides` holds the sides of its corners in order.
    /// Throws engine::IndexOutOfRangeException for indices outside the snapshot's arrays.
    static void CutFace(int submesh, const std::array<bool, 3>& sides, int index1, int index2, int index3,
                        MeshCutData& data);
    /// Chains the cut segments into polygons and closes each one with FillCap; both sides must already
    /// have their (last) cap sub-mesh. Throws engine::IndexOutOfRangeException when an outline starts at
    /// the last new vertex, which has no partner.
    static void Capping(MeshCutData& data);
    /// Closes the polygon in `CapVertpolygon` with a fan around its centre on both sides' last sub-mesh.
    static void FillCap(MeshCutData& data);

private:
    // Capping, told per new vertex the number of the crossing it came from (when known): vertices of one
    // crossing have the same bits.
    static void Capping(MeshCutData& data, const std::vector<std::uint32_t>* crossingOf, std::size_t crossingCount);
    // FillCap into room already made: the polygon's triangles from vertex leftBase of the left side and
    // rightBase of the right side on.
    static void FillCapAt(MeshCutData& data, std::size_t leftBase, std::size_t rightBase);
};

} // namespace MeshCutter
