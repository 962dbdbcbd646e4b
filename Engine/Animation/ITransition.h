#pragma once
#include <memory>

#include "Engine/Animation/AnimationKey.h"
#include "Engine/Animation/FadeMode.h"

namespace engine {

class AnimationPlayer;
class AnimationState;

/// An authored description of what to play and how to fade into it. A player keeps one state
/// per key() and makes it with CreateState on the first play. Owned by its author (usually a
/// field of a component), which must outlive the plays. Game thread.
class ITransition {
public:
    virtual ~ITransition() = default;
    /// The key of the state it plays (a clip transition: its clip; others: itself).
    virtual AnimationKey key() const { return AnimationKey(this); }
    /// Fade duration in seconds (0: at once).
    virtual float fadeDuration() const = 0;
    /// How the fade treats the other states.
    virtual FadeMode fadeMode() const { return FadeMode::FixedSpeed; }
    /// Makes the state for `player`; null when there is nothing to play (no clip or asset).
    virtual std::unique_ptr<AnimationState> CreateState(AnimationPlayer& player) = 0;
    /// Applies the transition's settings (speed) to `state` at each play.
    virtual void Apply(AnimationState& state) = 0;
};

} // namespace engine
