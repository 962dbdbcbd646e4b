#include "Game/Scenes/Game/GameCamera.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Game/PlayerDroppedDownSignal.h"

namespace Vortane::Scenes::Game {

void GameCamera::InjectFields(engine::Injector& inject) { inject(_signalBus); }

void GameCamera::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_vcam", _vcam); }

void GameCamera::Construct() { MainTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> GameCamera::MainTask(engine::CancellationToken ct) {
    // Whether the player has dropped: false until the first drop, true from then on; the
    // subscription ends with the component.
    _signalBus->Subscribe<PlayerDroppedDownSignal>([this](const PlayerDroppedDownSignal&) { _isFailed = true; }).AddTo(this);
    // The condition owns nothing: the wait's state may go after the component at teardown.
    co_await engine::WaitUntil([this] { return _isFailed; }, ct);
    if (auto* vcam = _vcam.get()) {
        vcam->SetFollow(nullptr);
        vcam->SetLookAt(nullptr);
    }
}

} // namespace Vortane::Scenes::Game
