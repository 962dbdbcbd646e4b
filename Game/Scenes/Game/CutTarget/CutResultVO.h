#pragma once
#include <optional>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "MeshSlicing/CutterPlane.h"
#include "MeshSlicing/ICutterTarget.h"

namespace Vortane {

/// The outcome of one cut request, as the cutter answered it.
class CutResultVO {
public:
    /// The four answers of the cutter's callback, unchanged.
    CutResultVO(bool success_, std::vector<engine::Handle<engine::SceneObject>> cuttedObjects_,
                std::optional<MeshCutter::CutterPlane> plane_, engine::Handle<MeshCutter::ICutterTarget> target_)
        : success(success_), cuttedObjects(std::move(cuttedObjects_)), plane(std::move(plane_)), target(std::move(target_)) {}

    /// Whether the cut divided the mesh and both pieces were built.
    const bool success;
    /// The two piece objects, the one on the plane normal's side first; empty after a failed cut.
    const std::vector<engine::Handle<engine::SceneObject>> cuttedObjects;
    /// The cut plane in the target mesh's local frame; none when no plane could be made.
    const std::optional<MeshCutter::CutterPlane> plane;
    /// The target that was cut (may read null once it is gone).
    const engine::Handle<MeshCutter::ICutterTarget> target;
};

} // namespace Vortane
