#pragma once
#include <memory>

#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/UI/Text.h"
#include "Foundation/CanvasElement.h"
#include "Game/LevelVO.h"

namespace Vortane::Scenes::Game::UI {

/// The header: shows the number of the level being played (its index + 1). Game thread.
class HeaderGroup final : public CanvasElement, public engine::Injectable {
    ENGINE_COMPONENT(HeaderGroup)
public:
    /// Injected initialiser: sets the label to the level's number in decimal digits.
    void Construct() override;

    /// The authored label.
    void SetText(engine::Text* text) { _text = text; }

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::Text> _text;
    std::shared_ptr<const LevelVO> _level;
};

} // namespace Vortane::Scenes::Game::UI
