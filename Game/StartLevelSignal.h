#pragma once

namespace Vortane {

/// The level starts: the game scene loop fires it on the first tap release or drag. Carries no data; fired on the game scene's signal bus.
struct StartLevelSignal {};

} // namespace Vortane
