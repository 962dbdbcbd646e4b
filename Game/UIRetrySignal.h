#pragma once

namespace Vortane {

/// The failed panel's retry button was pressed. Carries no data; fired on the game scene's signal bus.
struct UIRetrySignal {};

} // namespace Vortane
