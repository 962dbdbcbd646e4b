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

/// The cleared panel: shown 2500 ms of game time after the goal; its next button fires UIGoToNextLevelSignal, once. Game thread.
class ClearedGroup final : public CanvasElement, public engine::Injectable {
    ENGINE_COMPONENT(ClearedGroup)
public:
    /// Game time between the goal and the panel.
    static constexpr int ShowDelayMilliseconds = 2500;

    /// Injected initialiser: hides the panel and starts MainTask, ended when the component goes.
    void Construct() override;
    /// Waits for the goal, then the delay; shows the panel and fires UIGoToNextLevelSignal at the first click on the next button.
    engine::Task<> MainTask(engine::CancellationToken ct);
    /// Shows (opacity 1, interactive, blocking pointer rays) or hides (opacity 0, neither) the
    /// panel; its object stays active either way.
    void SetActive(bool value);

    /// The authored canvas group and button.
    void SetParts(engine::CanvasGroup* canvasGroup, engine::Graphic* button) {
        _canvasGroup = canvasGroup;
        _nextButton = button;
    }

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::Graphic> _nextButton;
    std::shared_ptr<engine::SignalBus> _signalBus;
};

} // namespace Vortane::Scenes::Game::UI
