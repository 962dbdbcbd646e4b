#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Animation/AnimationKey.h"
#include "Engine/Animation/AnimationState.h"
#include "Engine/Animation/FadeMode.h"
#include "Engine/Core/Component.h"

namespace engine {

class AnimationClip;
class ITransition;
class PoseMixer;

/// Plays clips and timelines on its object and the objects under it by transitions: each play
/// makes one state the current one and, with a fade duration, cross-fades the weights of the
/// others to 0 while it fades in (without one, the others stop at once). States are kept per
/// key and reused: playing a state again goes on from its time, except that a non-looping state
/// that has reached its end starts again from 0. Every frame in the animation phase the player advances its states (scaled
/// game time times speed(); nothing while the graph is paused), raises their end events, and
/// blends their poses into the bones, the transforms by path and the canvas-group opacities.
/// Game thread.
class AnimationPlayer final : public Behaviour {
    ENGINE_COMPONENT(AnimationPlayer)
public:
    AnimationPlayer();
    ~AnimationPlayer() override;

    // --- playing -----------------------------------------------------------------------------
    /// Plays the state of `clip` (made on first use, keyed by the clip) at once; returns it.
    /// Throws ArgumentNullException("clip") for null.
    AnimationState* Play(const std::shared_ptr<AnimationClip>& clip);
    /// Plays the state of `clip` with a fade of `fadeDuration` seconds in `mode`.
    AnimationState* Play(const std::shared_ptr<AnimationClip>& clip, float fadeDuration,
                         FadeMode mode = FadeMode::FixedSpeed);
    /// Plays `state`, which must belong to this player (else ArgumentException("state")).
    AnimationState* Play(AnimationState* state);
    AnimationState* Play(AnimationState* state, float fadeDuration, FadeMode mode = FadeMode::FixedSpeed);
    /// Plays the state of `transition` (made on first use) with the transition's own fade and
    /// settings; throws ArgumentException("transition") when it has nothing to play.
    AnimationState* Play(ITransition& transition);
    /// As Play(transition), with `fadeDuration` and `mode` in place of the transition's fade.
    AnimationState* Play(ITransition& transition, float fadeDuration, FadeMode mode = FadeMode::FixedSpeed);
    /// Plays the state registered under `key`; throws ArgumentException("key") when none is.
    AnimationState* Play(AnimationKey key);
    AnimationState* Play(AnimationKey key, float fadeDuration, FadeMode mode = FadeMode::FixedSpeed);

    // --- states ------------------------------------------------------------------------------
    /// The state registered under `key`, or null.
    AnimationState* TryGetState(AnimationKey key) const;
    /// The state of `clip`, made (stopped, weight 0) when there is none yet.
    AnimationState& GetOrCreateState(const std::shared_ptr<AnimationClip>& clip);
    /// The state of `transition`, made when there is none yet.
    AnimationState& GetOrCreateState(ITransition& transition);
    /// Registers a state of `clip` under `key`; throws ArgumentException("key") when the key is
    /// taken and ArgumentNullException("clip") for null.
    AnimationState& CreateState(AnimationKey key, std::shared_ptr<AnimationClip> clip);
    /// The state played last, or null.
    AnimationState* currentState() const noexcept { return _current; }

    /// Whether the state of `clip` is playing with a weight (or a fade toward one) above 0.
    bool IsPlaying(const std::shared_ptr<AnimationClip>& clip) const;
    /// Whether any state is playing with a weight above 0.
    bool IsPlaying() const;
    /// Stops the state of `clip` (weight 0, time 0); nothing when it has none.
    void Stop(const std::shared_ptr<AnimationClip>& clip);
    /// Stops every state.
    void Stop();

    // --- the graph ---------------------------------------------------------------------------
    /// Pauses the whole player: no state advances and no end event is raised; poses stay.
    void PauseGraph() { _graphPlaying = false; }
    /// Resumes after PauseGraph.
    void UnpauseGraph() { _graphPlaying = true; }
    /// Whether the graph runs (true unless paused).
    bool isGraphPlaying() const noexcept { return _graphPlaying; }
    /// Rate of the whole player (1 = normal), multiplied into every state's speed.
    float speed() const noexcept { return _speed; }
    void SetSpeed(float value) { _speed = value; }

    /// Advances every state by `deltaTime` seconds (times speed(); 0 while the graph is paused),
    /// raises end events, and applies the blended pose. The animation phase calls it with
    /// Time::deltaTime(); tests may call it directly.
    void Evaluate(float deltaTime);
    /// The blender of this player's poses (timeline states and animation tracks add to it).
    PoseMixer& poseMixer();

    /// Adds, for the next evaluations, clips that `source` (a timeline's animation track) plays on
    /// top of the states, with their times and weights; replaces what `source` gave before.
    struct OverrideInput {
        std::shared_ptr<AnimationClip> clip;
        float time = 0.0f;
        float weight = 0.0f;
    };
    void SetOverrideInputs(const void* source, std::vector<OverrideInput> inputs);
    /// Drops what `source` gave (its timeline stopped).
    void ClearOverrideInputs(const void* source);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnDestroy() override;

private:
    AnimationState* PlayState(AnimationState& state, float fadeDuration, FadeMode mode);
    AnimationState& Register(std::unique_ptr<AnimationState> state);

    std::unordered_map<AnimationKey, std::unique_ptr<AnimationState>> _states;
    std::vector<AnimationState*> _order; // registration order: evaluation and blending order
    AnimationState* _current = nullptr;
    std::unique_ptr<PoseMixer> _mixer;
    std::vector<std::pair<const void*, std::vector<OverrideInput>>> _overrides;
    bool _graphPlaying = true;
    float _speed = 1.0f;
    std::weak_ptr<void> _registry; // the evaluation list of the runtime this player is enabled in
};

} // namespace engine
