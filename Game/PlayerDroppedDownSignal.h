#pragma once

namespace Vortane {

/// The player fell off the course. Carries no data; fired on the game scene's signal bus.
struct PlayerDroppedDownSignal {};

} // namespace Vortane
