#pragma once
#include <memory>

#include "Engine/Animation/AnimationState.h"

namespace engine {

class AnimationClip;

/// A state that plays one clip; its length and looping flag are the clip's.
class ClipState final : public AnimationState {
public:
    /// A state of `clip` (not null) registered under `key`. Made by AnimationPlayer.
    ClipState(AnimationPlayer& player, AnimationKey key, std::shared_ptr<AnimationClip> clip);

    const std::shared_ptr<AnimationClip>& clip() const override { return _clip; }
    float length() const override;
    void Sample(PoseMixer& mixer, float weight) override;

private:
    std::shared_ptr<AnimationClip> _clip;
};

} // namespace engine
