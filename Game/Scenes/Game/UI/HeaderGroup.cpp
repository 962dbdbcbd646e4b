#include "Game/Scenes/Game/UI/HeaderGroup.h"

#include <string>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"

namespace Vortane::Scenes::Game::UI {

void HeaderGroup::InjectFields(engine::Injector& inject) { inject(_level); }

void HeaderGroup::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_text", _text); }

void HeaderGroup::Construct() {
    // number() is 64-bit, so the last index of the range shows its true number.
    if (auto* text = _text.get()) text->SetText(std::to_string(_level->number()));
}

} // namespace Vortane::Scenes::Game::UI
