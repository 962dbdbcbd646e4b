#include "Game/Scenes/Game/UI/FailedGroup.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Engine/UI/ObservablePointerClickTrigger.h"
#include "Game/EnterGoalSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/UIRetrySignal.h"

namespace Vortane::Scenes::Game::UI {

void FailedGroup::InjectFields(engine::Injector& inject) { inject(_signalBus); }

void FailedGroup::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_canvasGroup", _canvasGroup);
    engine::Field(visitor, "_retryButton", _retryButton);
}

void FailedGroup::SetActive(bool value) {
    if (auto* group = _canvasGroup.get()) {
        group->SetAlpha(value ? 1.0f : 0.0f);
        group->SetInteractable(value);
        group->SetBlocksRaycasts(value);
    }
}

void FailedGroup::Construct() {
    SetActive(false);
    // A level already cleared is not failed by a later drop: the cleared panel is the one to show.
    _signalBus->Subscribe<EnterGoalSignal>([this](const EnterGoalSignal&) { _cleared = true; }).AddTo(this);
    MainTask(GetCancellationTokenOnDestroy()).Forget(this);
}

engine::Task<> FailedGroup::MainTask(engine::CancellationToken ct) {
    // Whether the level has failed: false until the first drop before the goal, true from then on;
    // the subscription ends with the component.
    _signalBus
        ->Subscribe<PlayerDroppedDownSignal>([this](const PlayerDroppedDownSignal&) {
            if (!_cleared) _isFailed = true;
        })
        .AddTo(this);
    // The condition owns nothing: the wait's state may go after the component at teardown.
    co_await engine::WaitUntil([this] { return _isFailed; }, ct);
    co_await engine::Delay(ShowDelayMilliseconds, false, ct);
    SetActive(true);
    auto* button = _retryButton.get();
    if (!button) co_return;
    co_await engine::ObservablePointerClickTrigger::Of(button->sceneObject()).OnPointerClickAsync(ct);
    _signalBus->Fire(UIRetrySignal{});
}

} // namespace Vortane::Scenes::Game::UI
