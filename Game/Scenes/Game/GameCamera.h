#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Render/VirtualCamera.h"

namespace Vortane::Scenes::Game {

/// Holds the virtual camera that follows the player and lets it go at the first drop, so the view
/// stays where it is while the player falls out of it. Game thread.
class GameCamera final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(GameCamera)
public:
    /// Injected initialiser: starts MainTask, ended when the component is destroyed.
    void Construct() override;
    /// Waits for the first frame that sees a drop, then clears the camera's follow and look-at targets.
    engine::Task<> MainTask(engine::CancellationToken ct);

    /// The authored virtual camera.
    void SetVirtualCamera(engine::VirtualCamera* vcam) { _vcam = vcam; }

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::VirtualCamera> _vcam;
    std::shared_ptr<engine::SignalBus> _signalBus;
    bool _isFailed = false;
};

} // namespace Vortane::Scenes::Game
