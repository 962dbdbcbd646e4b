/*
 * Reads the reload key; without the field, R stays.
 */
#include "Game/DebugSettings.h"

namespace Vortane {

DebugSettings DebugSettings::FromJson(const AuthoredJson& fields) {
    DebugSettings settings;
    fields.Read("reloadKey", settings._reloadKey);
    return settings;
}

} // namespace Vortane
