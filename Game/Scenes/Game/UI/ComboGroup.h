#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/UI/Text.h"
#include "Foundation/CanvasElement.h"
#include "Game/GameSettings.h"
#include "Game/Scenes/Game/ComboCounter.h"

namespace Vortane::Scenes::Game::UI {

/// The combo panel: shows the combo count at each change and restarts its animation from the
/// beginning at every change to the start combo count or more. Game thread.
class ComboGroup final : public CanvasElement, public engine::Injectable {
    ENGINE_COMPONENT(ComboGroup)
public:
    /// Injected initialiser: starts MainTask, ended when the component goes.
    void Construct() override;
    /// Follows the counter's changes until `ct` is cancelled.
    engine::Task<> MainTask(engine::CancellationToken ct);

    /// The authored label and animation director.
    void SetParts(engine::Text* countText, engine::PlayableDirector* animationDirector) {
        _countText = countText;
        _animationDirector = animationDirector;
    }

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::Text> _countText;
    engine::Handle<engine::PlayableDirector> _animationDirector;
    engine::Handle<ComboCounter> _comboCounter;
    std::shared_ptr<const GameSettings> _settings;
};

} // namespace Vortane::Scenes::Game::UI
