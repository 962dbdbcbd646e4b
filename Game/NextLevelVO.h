#pragma once
#include <memory>

#include "Game/LevelVO.h"

namespace Vortane {

/// The level that follows the current one, as a type of its own so that a scene container can
/// hold both side by side. Converts to and from its LevelVO, keeping the very same object.
class NextLevelVO {
public:
    /// Wraps `level_`.
    NextLevelVO(std::shared_ptr<const LevelVO> level_) : level(std::move(level_)) {}

    /// The next level.
    const std::shared_ptr<const LevelVO> level;

    /// The wrapped level.
    operator std::shared_ptr<const LevelVO>() const { return level; }
};

} // namespace Vortane
