/*
 * Keeps the steering axis current with a coroutine that Construct starts. Its outer loop waits for
 * a drag to begin; the inner one updates _axis on drag events until the end of the drag zeroes it.
 */
#include "Game/CanvasDragInput.h"

#include <optional>

#include "Engine/UI/NextEventAsync.h"
#include "Engine/UI/ObservableDragTrigger.h"

namespace Vortane {

void CanvasDragInput::Construct() { DragLoopTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> CanvasDragInput::DragLoopTask(engine::CancellationToken ct) {
    auto& trigger = engine::ObservableDragTrigger::Of(sceneObject());
    const auto beginDrag = trigger.OnBeginDragAsObservable();
    // A drag event carries its data; an end-drag comes through as an empty one.
    using Step = std::optional<engine::PointerEventData>;
    // Merged so that a single await sees whichever comes first, a move or the end.
    const auto dragOrEnd = engine::Merge(
        trigger.OnDragAsObservable().Select([](const engine::PointerEventData& e) { return Step(e); }),
        trigger.OnEndDragAsObservable().Select([](const engine::PointerEventData&) { return Step(); }));
    for (;;) {
        co_await engine::NextEventAsync(beginDrag, ct);
        for (;;) {
            const Step step = co_await engine::NextEventAsync(dragOrEnd, ct);
            if (!step) {
                _axis = engine::Vector2::zero();
                break;
            }
            // A press at (100, 100) with the pointer at (130, 140) gives (0.6, 0.8); the drag's
            // length is dropped.
            _axis = (step->position - step->pressPosition).normalized();
        }
    }
}

} // namespace Vortane
