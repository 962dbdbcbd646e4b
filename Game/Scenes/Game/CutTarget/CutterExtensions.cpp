/*
 * Adapts the cutter's callback to an awaitable: the callback packs its arguments into a
 * CutResultVO and completes the source that the coroutine awaits.
 */
#include "Game/Scenes/Game/CutTarget/CutterExtensions.h"

#include <memory>

#include "Engine/Async/CompletionSource.h"

namespace Vortane {

engine::Task<CutResultVO> CutterExtensions::CutAsyncTask(MeshCutter::Cutter& self,
                                                         engine::Handle<MeshCutter::ICutterTarget> cutterTarget,
                                                         const engine::Transform& cutterTransform) {
    // Shared with the callback, so the source outlives the coroutine frame if that is destroyed
    // before the cutter answers.
    auto source = std::make_shared<engine::CompletionSource<CutResultVO>>();
    self.Cut(cutterTarget, cutterTransform.position(), cutterTransform.up(),
             [source, cutterTarget](bool success, const std::vector<engine::Handle<engine::SceneObject>>& pieces,
                                    const std::optional<MeshCutter::CutterPlane>& plane, const std::any&) {
                 source->TrySetResult(CutResultVO(success, pieces, plane, cutterTarget));
             });
    co_return co_await *source;
}

} // namespace Vortane
