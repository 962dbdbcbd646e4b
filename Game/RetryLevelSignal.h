#pragma once

namespace Vortane {

/// The game scene loop asks for the current level to be played again. Carries no data; fired on the game scene's signal bus.
struct RetryLevelSignal {};

} // namespace Vortane
