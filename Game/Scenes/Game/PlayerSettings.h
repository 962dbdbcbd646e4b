#pragma once
#include "Game/AuthoredJson.h"
#include "Game/Scenes/Game/PlayerAttackerSettings.h"
#include "Game/Scenes/Game/PlayerControllerSettings.h"

namespace Vortane::Scenes::Game {

/// The player's settings: running and attacks.
class PlayerSettings {
public:
    /// The running settings.
    const PlayerControllerSettings& controller() const noexcept { return _controller; }
    /// The attack settings.
    const PlayerAttackerSettings& attack() const noexcept { return _attack; }

    /// The record authored in `fields`, code defaults for absent fields.
    static PlayerSettings FromJson(const AuthoredJson& fields);

private:
    PlayerControllerSettings _controller;
    PlayerAttackerSettings _attack;
};

} // namespace Vortane::Scenes::Game
