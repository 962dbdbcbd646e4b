/*
 * Reads the player's running speed from an authored record; a record without one keeps 1.
 */
#include "Game/Scenes/Game/PlayerControllerSettings.h"

namespace Vortane::Scenes::Game {

PlayerControllerSettings PlayerControllerSettings::FromJson(const AuthoredJson& fields) {
    PlayerControllerSettings settings;
    fields.Read("moveSpeed", settings._moveSpeed, 0.0f);
    return settings;
}

} // namespace Vortane::Scenes::Game
