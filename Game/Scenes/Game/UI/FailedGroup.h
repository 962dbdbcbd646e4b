#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Foundation/CanvasElement.h"

namespace Vortane::Scenes::Game::UI {

/// The failed panel: shown 500 ms of game time after the first frame that sees the drop; its retry button fires UIRetrySignal, once. A drop after the goal shows nothing. Game thread.
class FailedGroup final : public CanvasElement, public engine::Injectable {
    ENGINE_COMPONENT(FailedGroup)
public:
    /// Game time between the frame that sees the drop and the panel.
    static constexpr int ShowDelayMilliseconds = 500;

    /// Injected initialiser: hides the panel and starts MainTask, ended when the component goes.
    void Construct() override;
    /// Waits for the first frame after a drop, then the delay; shows the panel and fires UIRetrySignal at the first click on the retry button.
    engine::Task<> MainTask(engine::CancellationToken ct);
    /// Shows (opacity 1, interactive, blocking pointer rays) or hides (opacity 0, neither) the
    /// panel; its object stays active either way.
    void SetActive(bool value);

    /// The authored canvas group and button.
    void SetParts(engine::CanvasGroup* canvasGroup, engine::Graphic* button) {
        _canvasGroup = canvasGroup;
        _retryButton = button;
    }

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::Graphic> _retryButton;
    std::shared_ptr<engine::SignalBus> _signalBus;
    bool _cleared = false;
    bool _isFailed = false;
};

} // namespace Vortane::Scenes::Game::UI
