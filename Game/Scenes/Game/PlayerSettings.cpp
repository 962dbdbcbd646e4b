/*
 * Builds the player's settings from two nested records, "controller" and "attack", each read by
 * its own type.
 */
#include "Game/Scenes/Game/PlayerSettings.h"

namespace Vortane::Scenes::Game {

PlayerSettings PlayerSettings::FromJson(const AuthoredJson& fields) {
    PlayerSettings settings;
    settings._controller = PlayerControllerSettings::FromJson(fields.Record("controller"));
    settings._attack = PlayerAttackerSettings::FromJson(fields.Record("attack"));
    return settings;
}

} // namespace Vortane::Scenes::Game
