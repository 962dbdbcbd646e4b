#pragma once

namespace Vortane {

/// The player reached the goal, once per level. Carries no data; fired on the game scene's signal bus.
struct EnterGoalSignal {};

} // namespace Vortane
