/*
 * Reads the player's attack key from an authored record; a record without one keeps Space.
 */
#include "Game/Scenes/Game/PlayerAttackerSettings.h"

namespace Vortane::Scenes::Game {

PlayerAttackerSettings PlayerAttackerSettings::FromJson(const AuthoredJson& fields) {
    PlayerAttackerSettings settings;
    fields.Read("keyCode", settings._keyCode);
    return settings;
}

} // namespace Vortane::Scenes::Game
