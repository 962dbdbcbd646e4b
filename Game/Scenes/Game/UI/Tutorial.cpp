/*
 * Shows the overlay's own object from injection until the level's start signal, for levels that
 * ask for it.
 */
#include "Game/Scenes/Game/UI/Tutorial.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/Injector.h"
#include "Game/StartLevelSignal.h"

namespace Vortane::Scenes::Game::UI {

void Tutorial::InjectFields(engine::Injector& inject) {
    inject(_level);
    inject(_signalBus);
}

void Tutorial::Construct() { MainTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> Tutorial::MainTask(engine::CancellationToken ct) {
    // A level without a master entry counts as not asking for the overlay.
    if (!_level->master || !_level->master->showHowToControl()) co_return;
    sceneObject().SetActive(true);
    co_await _signalBus->NextSignalTask<StartLevelSignal>(ct);
    sceneObject().SetActive(false);
}

} // namespace Vortane::Scenes::Game::UI
