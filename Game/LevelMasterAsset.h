#pragma once
#include <memory>

#include "Game/AuthoredJson.h"
#include "Game/LevelMasterVO.h"

namespace Vortane {

/// One entry of the level catalogue asset: {"master": {"template": ..., "showHowToControl": ...}}.
class LevelMasterAsset {
public:
    /// An entry holding `master` (non-null).
    explicit LevelMasterAsset(std::shared_ptr<const LevelMasterVO> master) : _master(std::move(master)) {}

    /// The authored level.
    const std::shared_ptr<const LevelMasterVO>& master() const noexcept { return _master; }

    /// The entry authored in `fields`, code defaults for absent fields.
    static LevelMasterAsset FromJson(const AuthoredJson& fields) {
        return LevelMasterAsset(LevelMasterVO::FromJson(fields.Record("master")));
    }

private:
    std::shared_ptr<const LevelMasterVO> _master;
};

} // namespace Vortane
