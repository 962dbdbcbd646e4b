#pragma once

namespace Vortane {

/// The cleared panel's next button was pressed. Carries no data; fired on the game scene's signal bus.
struct UIGoToNextLevelSignal {};

} // namespace Vortane
