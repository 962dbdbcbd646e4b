#pragma once
#include <cstdint>

#include "Game/AuthoredJson.h"
#include "Game/Scenes/Game/CutterTargetSettings.h"

namespace Vortane {

/// Tunable values of the level's play.
class GameSettings {
public:
    /// Seconds without a kill after which the combo count drops to 0 (at least 0).
    float comboDuration() const noexcept { return _comboDuration; }
    /// Combo count from which the combo display plays (at least 1).
    std::int32_t startComboCount() const noexcept { return _startComboCount; }
    /// The push given to the pieces of cut props.
    const Scenes::Game::CutterTargetSettings& cutterTarget() const noexcept { return _cutterTarget; }

    /// The record authored in `fields`, code defaults for absent fields.
    static GameSettings FromJson(const AuthoredJson& fields);

private:
    float _comboDuration = 2.5f;
    std::int32_t _startComboCount = 5;
    Scenes::Game::CutterTargetSettings _cutterTarget;
};

} // namespace Vortane
