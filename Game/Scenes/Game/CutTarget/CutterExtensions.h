#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Game/Scenes/Game/CutTarget/CutResultVO.h"
#include "MeshSlicing/Cutter.h"
#include "MeshSlicing/ICutterTarget.h"

namespace Vortane {

/// Cut requests awaited as a result instead of a callback.
struct CutterExtensions {
    /// Asks `self` to cut `cutterTarget` along the plane through `cutterTransform`'s world position
    /// with its up axis as the normal; completes with the cutter's one answer (in an update phase
    /// after the call). Not cancellable. Game thread.
    static engine::Task<CutResultVO> CutAsyncTask(MeshCutter::Cutter& self,
                                                  engine::Handle<MeshCutter::ICutterTarget> cutterTarget,
                                                  const engine::Transform& cutterTransform);
};

} // namespace Vortane
