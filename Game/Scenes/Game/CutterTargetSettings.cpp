/*
 * Builds the explosion settings from authored JSON by reading each field over its code default, so
 * an absent "force" stays at 10 and an absent "forceMode" stays at Force.
 */
#include "Game/Scenes/Game/CutterTargetSettings.h"

namespace Vortane::Scenes::Game {

CutterTargetSettings CutterTargetSettings::FromJson(const AuthoredJson& fields) {
    CutterTargetSettings settings;
    fields.Read("force", settings._force);
    fields.Read("radius", settings._radius);
    fields.Read("upwardsModifier", settings._upwardsModifier);
    fields.ReadEnum("forceMode", settings._forceMode,
                    {{"Force", ForceMode::Force},
                     {"Acceleration", ForceMode::Acceleration},
                     {"Impulse", ForceMode::Impulse},
                     {"VelocityChange", ForceMode::VelocityChange}});
    return settings;
}

} // namespace Vortane::Scenes::Game
