#include "Game/Scenes/Game/UI/FailedGroup.h"

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Reactive/ReactiveProperty.h"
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
    const auto isFailed = engine::ReadOnlyReactiveProperty<bool>::FromObservable(
        _signalBus->GetStream<PlayerDroppedDownSignal>()
            .Where([this](const PlayerDroppedDownSignal&) { return !_cleared; })
            .Select([](const PlayerDroppedDownSignal&) { return true; }),
        false);
    co_await engine::WaitUntil([isFailed] { return isFailed.Value(); }, ct);
    co_await engine::Delay(ShowDelayMilliseconds, false, ct);
    SetActive(true);
    auto* button = _retryButton.get();
    if (!button) co_return;
    co_await engine::ObservablePointerClickTrigger::Of(button->sceneObject()).OnPointerClickAsync(ct);
    _signalBus->Fire(UIRetrySignal{});
}

} // namespace Vortane::Scenes::Game::UI
