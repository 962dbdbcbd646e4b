#pragma once
#include "Game/AuthoredJson.h"

namespace Vortane::Scenes::Game {

/// How a physics push is applied: a continuous force, an acceleration, an impulse or a velocity change.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// The explosion push given to every new piece of a cut prop.
class CutterTargetSettings {
public:
    /// Strength of the push.
    float force() const noexcept { return _force; }
    /// Radius of the explosion (0: the push reaches the piece wherever it is).
    float radius() const noexcept { return _radius; }
    /// Upward offset of the explosion.
    float upwardsModifier() const noexcept { return _upwardsModifier; }
    /// How the push is applied.
    ForceMode forceMode() const noexcept { return _forceMode; }

    /// The record authored in `fields`, code defaults for absent fields.
    static CutterTargetSettings FromJson(const AuthoredJson& fields);

private:
    float _force = 10.0f;
    float _radius = 0.0f;
    float _upwardsModifier = 0.0f;
    ForceMode _forceMode = ForceMode::Force;
};

} // namespace Vortane::Scenes::Game
