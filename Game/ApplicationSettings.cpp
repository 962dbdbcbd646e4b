/*
 * Splits the settings object into three nested records and lets each type read its own; an absent
 * record is passed on as an empty object.
 */
#include "Game/ApplicationSettings.h"

namespace Vortane {

ApplicationSettings ApplicationSettings::FromJson(const AuthoredJson& fields) {
    ApplicationSettings settings;
    settings._gameSettings = GameSettings::FromJson(fields.Record("gameSettings"));
    settings._debugSettings = DebugSettings::FromJson(fields.Record("debugSettings"));
    settings._playerSettings = Scenes::Game::Player::Settings::FromJson(fields.Record("playerSettings"));
    return settings;
}

} // namespace Vortane
