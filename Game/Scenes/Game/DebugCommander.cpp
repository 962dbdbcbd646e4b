/*
 * Waits in a background task for one press of the configured key, then fires a signal carrying the
 * injected level. The task ends there, so further presses do nothing until Construct runs again.
 */
#include "Game/Scenes/Game/DebugCommander.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/Input.h"
#include "Engine/Inject/Injector.h"
#include "Game/LoadLevelSignal.h"

namespace Vortane::Scenes::Game {

void DebugCommander::InjectFields(engine::Injector& inject) {
    inject(_settings);
    inject(_signalBus);
    inject(_level);
}

void DebugCommander::Construct() { ReloadTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> DebugCommander::ReloadTask(engine::CancellationToken ct) {
    const engine::KeyCode key = _settings->reloadKey();
    co_await engine::WaitUntil([key] { return engine::Input::GetKeyDown(key); }, ct);
    _signalBus->Fire(LoadLevelSignal(_level));
}

} // namespace Vortane::Scenes::Game
