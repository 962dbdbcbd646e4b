#pragma once
#include "Engine/Core/Component.h"

namespace Vortane::Scenes::Game {

/// Marks the object it sits on, next to its collider, as something the player slashes at on the
/// run when it comes in reach. No fields, no behaviour.
class PlayerAutoAttackTarget final : public engine::Component {
    ENGINE_COMPONENT(PlayerAutoAttackTarget)
};

} // namespace Vortane::Scenes::Game
