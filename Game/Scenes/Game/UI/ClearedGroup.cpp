/*
 * Runs the cleared panel as one pass through a coroutine: goal signal, delay, panel, click,
 * next-level signal. Each wait takes the token tied to the component's destruction, and nothing
 * loops back, so a later goal or click has no effect here.
 */
#include "Game/Scenes/Game/UI/ClearedGroup.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Engine/UI/ObservablePointerClickTrigger.h"
#include "Game/EnterGoalSignal.h"
#include "Game/UIGoToNextLevelSignal.h"

namespace Vortane::Scenes::Game::UI {

void ClearedGroup::InjectFields(engine::Injector& inject) { inject(_signalBus); }

void ClearedGroup::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_canvasGroup", _canvasGroup);
    engine::Field(visitor, "_nextButton", _nextButton);
}

void ClearedGroup::SetActive(bool value) {
    if (auto* group = _canvasGroup.get()) {
        group->SetAlpha(value ? 1.0f : 0.0f);
        group->SetInteractable(value);
        // Opacity alone would leave the hidden full-screen panel catching touches meant for the
        // drag input beneath it.
        group->SetBlocksRaycasts(value);
    }
}

void ClearedGroup::Construct() {
    SetActive(false);
    MainTask(GetCancellationTokenOnDestroy()).Forget(this);
}

engine::Task<> ClearedGroup::MainTask(engine::CancellationToken ct) {
    co_await _signalBus->NextSignalTask<EnterGoalSignal>(ct);
    // Passing false keeps the delay on game time: at half time scale the 2500 ms last five real
    // seconds.
    co_await engine::Delay(ShowDelayMilliseconds, false, ct);
    SetActive(true);
    auto* button = _nextButton.get();
    if (!button) co_return;
    co_await engine::ObservablePointerClickTrigger::Of(button->sceneObject()).OnPointerClickAsync(ct);
    _signalBus->Fire(UIGoToNextLevelSignal{});
}

} // namespace Vortane::Scenes::Game::UI
