#include "Game/Scenes/Game/GameCamera.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Reactive/ReactiveProperty.h"
#include "Game/PlayerDroppedDownSignal.h"

namespace Vortane::Scenes::Game {

void GameCamera::InjectFields(engine::Injector& inject) { inject(_signalBus); }

void GameCamera::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_vcam", _vcam); }

void GameCamera::Construct() { MainTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> GameCamera::MainTask(engine::CancellationToken ct) {
    const auto isFailed = engine::ReadOnlyReactiveProperty<bool>::FromObservable(
        _signalBus->GetStream<PlayerDroppedDownSignal>().Select([](const PlayerDroppedDownSignal&) { return true; }),
        false);
    co_await engine::WaitUntil([isFailed] { return isFailed.Value(); }, ct);
    if (auto* vcam = _vcam.get()) {
        vcam->SetFollow(nullptr);
        vcam->SetLookAt(nullptr);
    }
}

} // namespace Vortane::Scenes::Game
