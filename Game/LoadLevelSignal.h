#pragma once
#include <memory>

#include "Game/LevelVO.h"

namespace Vortane {

/// Asks for a fresh load of the game scene for `level` (retry, next level, debug reload); fired on
/// the game scene's signal bus.
struct LoadLevelSignal {
    explicit LoadLevelSignal(std::shared_ptr<const LevelVO> level_) : level(std::move(level_)) {}

    /// The level to load.
    const std::shared_ptr<const LevelVO> level;
};

} // namespace Vortane
