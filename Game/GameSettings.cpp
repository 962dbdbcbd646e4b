/*
 * Reads the play values over their defaults, refusing a comboDuration below 0 or a startComboCount
 * below 1.
 */
#include "Game/GameSettings.h"

namespace Vortane {

GameSettings GameSettings::FromJson(const AuthoredJson& fields) {
    GameSettings settings;
    fields.Read("comboDuration", settings._comboDuration, 0.0f);
    fields.Read("startComboCount", settings._startComboCount, 1);
    settings._cutterTarget = Scenes::Game::CutterTargetSettings::FromJson(fields.Record("cutterTarget"));
    return settings;
}

} // namespace Vortane
