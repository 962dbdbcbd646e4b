#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Math/Vector2.h"
#include "Foundation/CanvasElement.h"
#include "Game/IInput.h"

namespace Vortane {

/// Steering like a virtual joystick: while a drag is under way the axis points from where the
/// pointer went down to where it is now. Sits on a UI graphic that receives the drags (in the game
/// one covering the screen); the drags arrive in the event system's early update, so every regular
/// update of the frame reads this frame's axis. Game thread.
class CanvasDragInput final : public CanvasElement, public engine::Injectable, public IInput {
    ENGINE_COMPONENT(CanvasDragInput)
public:
    /// The current axis: the unit vector from the press position to the pointer, zero before any
    /// drag, after a drag has ended and while the pointer is back over its press position.
    engine::Vector2 GetAxis() const override { return _axis; }

    /// Injected initialiser: starts DragLoopTask, ended when the component is destroyed.
    void Construct() override;
    /// Follows the drags on this object until `ct` is cancelled or the object goes.
    engine::Task<> DragLoopTask(engine::CancellationToken ct);

private:
    engine::Vector2 _axis;
};

} // namespace Vortane
