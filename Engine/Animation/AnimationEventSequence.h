#pragma once
#include "Engine/Animation/AnimationCallback.h"

namespace engine {

/// The events of one animation state.
class AnimationEventSequence {
public:
    /// Raised each time the state reaches its end: a non-looping state when its time passes its
    /// length going forward (again after its time is set back before the end), a looping state
    /// at the end of each pass; at most once per frame. Runs inside the animation phase.
    AnimationCallback& OnEnd() noexcept { return _onEnd; }
    const AnimationCallback& OnEnd() const noexcept { return _onEnd; }

private:
    AnimationCallback _onEnd;
};

} // namespace engine
