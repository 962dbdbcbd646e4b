#pragma once
#include <memory>

#include "Engine/Animation/AnimationKey.h"
#include "Engine/Animation/FadeMode.h"
#include "Engine/Async/Task.h"

namespace engine {
class AnimationClip;
class AnimationPlayer;
class AnimationState;
class ITransition;
} // namespace engine

namespace Vortane {

/// Awaitable plays on the animation player: each overload plays, appends an end handler to the
/// played state's end event and returns at once a task that completes at the state's first end
/// with the overload's value (the clip or transition given, else the state played). At each end
/// a non-looping state stops advancing, so it holds its last frame; a looping one plays on. The
/// handler stays on the event for good. No cancellation, no error; a state that never ends
/// leaves the task pending. Game thread.
struct AnimationPlayerExtensions {
    static engine::Task<std::shared_ptr<engine::AnimationClip>> PlayTask(engine::AnimationPlayer& self,
                                                                         std::shared_ptr<engine::AnimationClip> clip);
    static engine::Task<engine::AnimationState*> PlayTask(engine::AnimationPlayer& self, engine::AnimationState* state);
    static engine::Task<engine::ITransition*> PlayTask(engine::AnimationPlayer& self, engine::ITransition& transition);
    static engine::Task<engine::AnimationState*> PlayTask(engine::AnimationPlayer& self, engine::AnimationKey key);
    static engine::Task<std::shared_ptr<engine::AnimationClip>> PlayTask(engine::AnimationPlayer& self,
                                                                         std::shared_ptr<engine::AnimationClip> clip,
                                                                         float fadeDuration, engine::FadeMode mode);
    static engine::Task<engine::AnimationState*> PlayTask(engine::AnimationPlayer& self, engine::AnimationState* state,
                                                          float fadeDuration, engine::FadeMode mode);
    static engine::Task<engine::ITransition*> PlayTask(engine::AnimationPlayer& self, engine::ITransition& transition,
                                                       float fadeDuration, engine::FadeMode mode);
    static engine::Task<engine::AnimationState*> PlayTask(engine::AnimationPlayer& self, engine::AnimationKey key,
                                                          float fadeDuration, engine::FadeMode mode);
};

} // namespace Vortane
