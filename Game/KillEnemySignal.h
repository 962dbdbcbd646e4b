#pragma once

namespace Vortane {

/// An enemy was hit, once per enemy. Carries no data; fired on the game scene's signal bus.
struct KillEnemySignal {};

} // namespace Vortane
