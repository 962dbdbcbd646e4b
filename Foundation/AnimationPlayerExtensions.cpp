/*
 * Turns an animation's end event into an awaitable result. Each overload starts the animation
 * through the player, then passes the state it gets back, with the value to return, to one shared
 * coroutine. That coroutine adds an end handler and waits on a completion source which the handler
 * fills.
 */
#include "Foundation/AnimationPlayerExtensions.h"

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/AnimationState.h"
#include "Engine/Async/CompletionSource.h"

namespace Vortane {
namespace {

using engine::AnimationState;

// The end handler holds the state (it lives inside the state's own event), the source and the value.
template <class T>
engine::Task<T> UntilEnd(AnimationState* state, T value) {
    engine::CompletionSource<T> source;
    // The handler keeps its own copies of the source and the value, so it does not depend on the
    // coroutine's locals at later ends. The state is held as a plain pointer and must not be null.
    state->events().OnEnd().Add([state, source, value]() mutable {
        // Looping is read at each end, not when play starts, so a later change counts. Stopping
        // comes before the result is set, so code resumed by it finds the state already stopped.
        if (!state->isLooping()) state->SetIsPlaying(false);
        source.TrySetResult(value);
    });
    co_return co_await source;
}

} // namespace

engine::Task<std::shared_ptr<engine::AnimationClip>> AnimationPlayerExtensions::PlayTask(
    engine::AnimationPlayer& self, std::shared_ptr<engine::AnimationClip> clip) {
    // The clip is copied into both arguments: their evaluation order is unspecified, so moving it
    // into one could leave the other empty.
    return UntilEnd(self.Play(clip), clip);
}

engine::Task<AnimationState*> AnimationPlayerExtensions::PlayTask(engine::AnimationPlayer& self, AnimationState* state) {
    AnimationState* played = self.Play(state);
    return UntilEnd(played, played);
}

engine::Task<engine::ITransition*> AnimationPlayerExtensions::PlayTask(engine::AnimationPlayer& self,
                                                                     engine::ITransition& transition) {
    // The result is the address of the caller's own transition, which must still exist when the
    // result is used.
    return UntilEnd(self.Play(transition), &transition);
}

engine::Task<AnimationState*> AnimationPlayerExtensions::PlayTask(engine::AnimationPlayer& self, engine::AnimationKey key) {
    AnimationState* played = self.Play(key);
    return UntilEnd(played, played);
}

engine::Task<std::shared_ptr<engine::AnimationClip>> AnimationPlayerExtensions::PlayTask(
    engine::AnimationPlayer& self, std::shared_ptr<engine::AnimationClip> clip, float fadeDuration, engine::FadeMode mode) {
    // The fade settings only reach Play; the wait still lasts until the state's end event, not
    // until the fade is over.
    return UntilEnd(self.Play(clip, fadeDuration, mode), clip);
}

engine::Task<AnimationState*> AnimationPlayerExtensions::PlayTask(engine::AnimationPlayer& self, AnimationState* state,
                                                                float fadeDuration, engine::FadeMode mode) {
    AnimationState* played = self.Play(state, fadeDuration, mode);
    return UntilEnd(played, played);
}

engine::Task<engine::ITransition*> AnimationPlayerExtensions::PlayTask(engine::AnimationPlayer& self,
                                                                     engine::ITransition& transition, float fadeDuration,
                                                                     engine::FadeMode mode) {
    return UntilEnd(self.Play(transition, fadeDuration, mode), &transition);
}

engine::Task<AnimationState*> AnimationPlayerExtensions::PlayTask(engine::AnimationPlayer& self, engine::AnimationKey key,
                                                                float fadeDuration, engine::FadeMode mode) {
    AnimationState* played = self.Play(key, fadeDuration, mode);
    return UntilEnd(played, played);
}

} // namespace Vortane
