#pragma once

namespace Vortane {

/// The game scene loop asks for the next level. Carries no data; fired on the game scene's signal bus.
struct LoadNextLevelSignal {};

} // namespace Vortane
