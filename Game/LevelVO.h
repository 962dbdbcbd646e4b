#pragma once
#include <cstdint>
#include <memory>

#include "Game/LevelMasterVO.h"

namespace Vortane {

/// The level being played: its catalogue entry and its place in the player's progression.
/// Immutable; shared by reference.
class LevelVO {
public:
    LevelVO(std::shared_ptr<const LevelMasterVO> master_, std::int32_t index_) : master(std::move(master_)), index(index_) {}

    /// The catalogue entry.
    const std::shared_ptr<const LevelMasterVO> master;
    /// Zero-based position in the player's progression (not in the catalogue).
    const std::int32_t index;
    /// The level number shown to the player and sent to analytics: index + 1.
    std::int64_t number() const noexcept { return std::int64_t{index} + 1; }
};

} // namespace Vortane
