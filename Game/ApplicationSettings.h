#pragma once
#include "Game/AuthoredJson.h"
#include "Game/DebugSettings.h"
#include "Game/GameSettings.h"
#include "Game/Scenes/Game/Player.h"

namespace Vortane {

/// Every authored settings record of the game; each is bound once for the whole run.
class ApplicationSettings {
public:
    /// The level's play.
    const GameSettings& game() const noexcept { return _gameSettings; }
    /// Development aids.
    const DebugSettings& debug() const noexcept { return _debugSettings; }
    /// The player.
    const Scenes::Game::Player::Settings& player() const noexcept { return _playerSettings; }

    /// The record authored in `fields`, code defaults for absent fields.
    static ApplicationSettings FromJson(const AuthoredJson& fields);

private:
    GameSettings _gameSettings;
    DebugSettings _debugSettings;
    Scenes::Game::Player::Settings _playerSettings;
};

} // namespace Vortane
