#pragma once
#include "Game/AuthoredJson.h"

namespace Vortane::Scenes::Game {

/// The running settings of the player.
class PlayerControllerSettings {
public:
    /// Running speed in world units per second (at least 0).
    float moveSpeed() const noexcept { return _moveSpeed; }

    /// The record authored in `fields`, code defaults for absent fields.
    static PlayerControllerSettings FromJson(const AuthoredJson& fields);

private:
    float _moveSpeed = 1.0f;
};

} // namespace Vortane::Scenes::Game
