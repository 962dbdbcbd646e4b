#pragma once
#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "MeshSlicing/CutterPlane.h"

namespace MeshCutter {

/// The answer to one cut, called exactly once, on the game thread, in an update phase after Cut has
/// returned: `success`; the two piece objects (the one on the plane normal's side first), empty on
/// failure; the plane in the target mesh's local frame (none when no plane could be made, e.g. without
/// a target); and the caller's `userdata`, handed back untouched.
using CutterCallback =
    std::function<void(bool success, const std::vector<engine::Handle<engine::SceneObject>>& cuttedObjects,
                       const std::optional<CutterPlane>& plane, const std::any& userdata)>;

} // namespace MeshCutter
