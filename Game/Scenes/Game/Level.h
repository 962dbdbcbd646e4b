#pragma once
#include "Engine/Core/Component.h"

namespace Vortane::Scenes::Game {

/// Marks the root of a level's template object; the game scene binds the level's instance
/// under this type. No data, no behaviour.
class Level final : public engine::Component {
    ENGINE_COMPONENT(Level)
};

} // namespace Vortane::Scenes::Game
