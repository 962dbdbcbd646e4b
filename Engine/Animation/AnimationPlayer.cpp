/*
 * Runs a set of animation states and blends them into one pose per evaluation. Enabling a player
 * puts it in a per-runtime list that EvaluateAll walks in the animation phase. The Play overloads
 * find or make a state and end in PlayState, which sets times, weights, fades and play flags;
 * Evaluate later advances the states, mixes them, adds the override clips and applies the result.
 * _states owns the states and _order holds raw pointers to them; neither is ever erased from, so
 * those pointers last as long as the player's maps do.
 */
#include "Engine/Animation/AnimationPlayer.h"

#include <algorithm>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/ClipState.h"
#include "Engine/Animation/ITransition.h"
#include "Engine/Animation/PoseMixer.h"
#include "Engine/Animation/detail/PerRuntime.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {
namespace {

// The enabled players of one runtime, evaluated in the animation phase in the order they were
// enabled.
struct Players {
    std::vector<AnimationPlayer*> list;
};

void EvaluateAll(Players& players) {
    // Evaluating a player runs end handlers, which may enable, disable or destroy players and so
    // change the list. The pass therefore walks a copy made of handles and checks each one again
    // just before use; a player enabled during the pass waits for the next one.
    std::vector<Handle<AnimationPlayer>> snapshot(players.list.begin(), players.list.end());
    const float dt = Time::deltaTime();
    for (auto& handle : snapshot) {
        AnimationPlayer* player = handle.get();
        if (!player || !player->isActiveAndEnabled() || player->IsDestroyRequested()) continue;
        player->Evaluate(dt);
    }
}


} // namespace

AnimationPlayer::AnimationPlayer() = default;
AnimationPlayer::~AnimationPlayer() = default;

void AnimationPlayer::OnEnable() {
    auto players = detail::PerRuntime<Players>::For(FramePhase::Animation, &EvaluateAll);
    players->list.push_back(this);
    // Held weakly, so a player does not keep the list alive; OnDisable skips the removal when the
    // list is already gone.
    _registry = players;
}

void AnimationPlayer::OnDisable() {
    if (auto players = std::static_pointer_cast<Players>(_registry.lock())) std::erase(players->list, this);
    _registry.reset();
}

void AnimationPlayer::OnDestroy() {
    // Every state gets the call, even one that was never played, so an OnDeactivated override must
    // cope with an idle state.
    for (auto* state : _order) state->OnDeactivated();
}

AnimationState& AnimationPlayer::Register(std::unique_ptr<AnimationState> state) {
    // Taken before the move, which empties `state`. The map may rehash later, but the state itself
    // stays at its address, so the pointer in _order remains good.
    AnimationState* raw = state.get();
    _states.emplace(raw->key(), std::move(state));
    _order.push_back(raw);
    return *raw;
}

AnimationState* AnimationPlayer::TryGetState(AnimationKey key) const {
    auto it = _states.find(key);
    return it == _states.end() ? nullptr : it->second.get();
}

AnimationState& AnimationPlayer::CreateState(AnimationKey key, std::shared_ptr<AnimationClip> clip) {
    if (!clip) throw ArgumentNullException("clip");
    // An empty key is refused with the same exception as a taken one.
    if (!key || TryGetState(key)) throw ArgumentException("key", "A state is already registered under this key.");
    return Register(std::make_unique<ClipState>(*this, key, std::move(clip)));
}

AnimationState& AnimationPlayer::GetOrCreateState(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) throw ArgumentNullException("clip");
    if (auto* state = TryGetState(AnimationKey(clip.get()))) return *state;
    return Register(std::make_unique<ClipState>(*this, AnimationKey(clip.get()), clip));
}

AnimationState& AnimationPlayer::GetOrCreateState(ITransition& transition) {
    const AnimationKey key = transition.key();
    // An empty key skips the lookup, and the transition is asked for a state directly; a null
    // result becomes the exception below.
    if (key)
        if (auto* state = TryGetState(key)) return *state;
    auto state = transition.CreateState(*this);
    if (!state) throw ArgumentException("transition", "The transition has nothing to play.");
    return Register(std::move(state));
}

AnimationState* AnimationPlayer::Play(const std::shared_ptr<AnimationClip>& clip) { return Play(clip, 0.0f); }

AnimationState* AnimationPlayer::Play(const std::shared_ptr<AnimationClip>& clip, float fadeDuration, FadeMode mode) {
    return PlayState(GetOrCreateState(clip), fadeDuration, mode);
}

AnimationState* AnimationPlayer::Play(AnimationState* state) { return Play(state, 0.0f); }

AnimationState* AnimationPlayer::Play(AnimationState* state, float fadeDuration, FadeMode mode) {
    if (!state) throw ArgumentNullException("state");
    // The owner must match, and the key must lead back to this very state.
    if (&state->player() != this || TryGetState(state->key()) != state)
        throw ArgumentException("state", "The state belongs to another animation player.");
    return PlayState(*state, fadeDuration, mode);
}

AnimationState* AnimationPlayer::Play(ITransition& transition) {
    return Play(transition, transition.fadeDuration(), transition.fadeMode());
}

AnimationState* AnimationPlayer::Play(ITransition& transition, float fadeDuration, FadeMode mode) {
    AnimationState& state = GetOrCreateState(transition);
    // Applied on every play, not just when the state is made, so a reused state gets the
    // transition's settings again. It comes before PlayState, whose check for an ended state then
    // sees the time and length that Apply left.
    transition.Apply(state);
    return PlayState(state, fadeDuration, mode);
}

AnimationState* AnimationPlayer::Play(AnimationKey key) { return Play(key, 0.0f); }

AnimationState* AnimationPlayer::Play(AnimationKey key, float fadeDuration, FadeMode mode) {
    AnimationState* state = TryGetState(key);
    if (!state) throw ArgumentException("key", "No state is registered under this key.");
    return PlayState(*state, fadeDuration, mode);
}

AnimationState* AnimationPlayer::PlayState(AnimationState& state, float fadeDuration, FadeMode mode) {
    // A non-looping state that has run to its end starts again; any other goes on from its time.
    const bool ended = !state.isLooping() && state.time() >= state.length() && state.time() > 0.0f;
    // For example, a non-looping state of length 2 at time 2.1 goes back to 0, which also lets its
    // end event be raised again; at 1.5 it goes on from there unless the mode is FromStart.
    if (mode == FadeMode::FromStart || ended) state.SetTime(0.0f);
    state.SetIsPlaying(true);
    _current = &state;
    // Written as a negation so that a NaN duration also takes the immediate path, along with zero
    // and negative ones.
    if (!(fadeDuration > 0.0f)) {
        state.SetWeight(1.0f);
        for (auto* other : _order) {
            if (other == &state) continue;
            // Must be read before Stop, which clears all three conditions; afterwards no state
            // would look active and none would get OnDeactivated.
            const bool active = other->weight() > 0.0f || other->isPlaying() || other->isFading();
            other->Stop();
            if (active) other->OnDeactivated();
        }
        return &state;
    }
    const bool fixedDuration = mode == FadeMode::FixedDuration;
    // FixedDuration spreads the remaining distance over the whole duration; the other modes use
    // the rate of a full 0 to 1 fade. From weight 0.6 with a duration of 0.5, the first gives rate
    // 0.8 and takes 0.5 seconds, the second gives rate 2 and takes 0.2.
    state.StartFade(1.0f, fixedDuration ? (1.0f - state.weight()) / fadeDuration : 1.0f / fadeDuration);
    for (auto* other : _order) {
        // A state at weight 0 may still have a fade in pending, which has to be cancelled here or
        // it would rise beside the new state.
        if (other == &state || (other->weight() <= 0.0f && !other->isFading())) continue;
        other->StartFade(0.0f, fixedDuration ? other->weight() / fadeDuration : 1.0f / fadeDuration);
    }
    return &state;
}

bool AnimationPlayer::IsPlaying(const std::shared_ptr<AnimationClip>& clip) const {
    const AnimationState* state = clip ? TryGetState(AnimationKey(clip.get())) : nullptr;
    // The target weight decides: a state just starting to fade in counts although its weight is 0,
    // and one fading out does not, although it still shows.
    return state && state->isPlaying() && state->targetWeight() > 0.0f;
}

bool AnimationPlayer::IsPlaying() const {
    return std::any_of(_order.begin(), _order.end(),
                       [](const AnimationState* s) { return s->isPlaying() && s->targetWeight() > 0.0f; });
}

void AnimationPlayer::Stop(const std::shared_ptr<AnimationClip>& clip) {
    AnimationState* state = clip ? TryGetState(AnimationKey(clip.get())) : nullptr;
    if (!state) return;
    state->Stop();
    state->OnDeactivated();
}

void AnimationPlayer::Stop() {
    for (auto* state : _order) {
        state->Stop();
        state->OnDeactivated();
    }
}

void AnimationPlayer::SetOverrideInputs(const void* source, std::vector<OverrideInput> inputs) {
    // `source` serves only as an identity and is never dereferenced. Replacing in place keeps the
    // sources in the order they were first added.
    for (auto& entry : _overrides)
        if (entry.first == source) {
            entry.second = std::move(inputs);
            return;
        }
    _overrides.emplace_back(source, std::move(inputs));
}

void AnimationPlayer::ClearOverrideInputs(const void* source) {
    std::erase_if(_overrides, [source](const auto& entry) { return entry.first == source; });
}

void AnimationPlayer::Evaluate(float deltaTime) {
    if (!_mixer) _mixer = std::make_unique<PoseMixer>(sceneObject());
    // While paused, the step is 0, which holds times and fades alike, yet the pose is still
    // sampled and applied below.
    const float dt = _graphPlaying ? deltaTime * _speed : 0.0f;
    // Index loop: an end handler may make new states.
    for (std::size_t i = 0; i < _order.size(); ++i) {
        AnimationState* state = _order[i];
        // Read before Advance, which clears the fading flag when the fade arrives; afterwards a
        // finished fade out could not be told from an idle state.
        const bool fadingOut = state->isFading() && state->targetWeight() <= 0.0f;
        // A handler's exception is logged here so that the remaining states still advance and the
        // pose is still applied.
        try {
            state->Advance(dt);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in an animation end event: ") + e.what());
        }
        // Checked again after the event, since its handler may have played this state anew, in
        // which case it must not be stopped.
        if (fadingOut && !state->isFading() && state->weight() <= 0.0f) {
            state->Stop();
            state->OnDeactivated();
        }
    }
    // Mixing waits until all states have advanced, so weights changed by end handlers already
    // count in this pose.
    _mixer->Begin();
    for (std::size_t i = 0; i < _order.size(); ++i) {
        AnimationState* state = _order[i];
        if (state->weight() > 0.0f) state->Sample(*_mixer, state->weight());
    }
    for (const auto& [source, inputs] : _overrides)
        for (const auto& input : inputs) _mixer->AddOverrideClip(input.clip, input.time, input.weight);
    _mixer->Apply();
}

PoseMixer& AnimationPlayer::poseMixer() {
    if (!_mixer) _mixer = std::make_unique<PoseMixer>(sceneObject());
    return *_mixer;
}

} // namespace engine
