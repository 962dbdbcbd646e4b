#pragma once
#include "Engine/Core/Input.h"
#include "Game/AuthoredJson.h"

namespace Vortane::Scenes::Game {

/// The attack settings of the player.
class PlayerAttackerSettings {
public:
    /// An attack key; no behaviour reads it.
    engine::KeyCode keyCode() const noexcept { return _keyCode; }

    /// The record authored in `fields`, code defaults for absent fields.
    static PlayerAttackerSettings FromJson(const AuthoredJson& fields);

private:
    engine::KeyCode _keyCode = engine::KeyCode::Space;
};

} // namespace Vortane::Scenes::Game
