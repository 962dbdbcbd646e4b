#pragma once
#include <memory>

#include "Engine/Animation/ITransition.h"

namespace engine {

class AnimationClip;
class FieldVisitor;

/// A transition that plays one clip: the clip, a fade duration and a speed. Its state is the
/// player's state of the clip (the key is the clip), so playing the clip directly and playing
/// this transition drive the same state. Authored fields "clip" (asset path), "fadeDuration",
/// "speed".
class ClipTransition final : public ITransition {
public:
    ClipTransition() = default;
    /// A transition of `clip` with the given fade and speed.
    explicit ClipTransition(std::shared_ptr<AnimationClip> clip, float fadeDuration = 0.25f, float speed = 1.0f);

    /// The clip; may be null (then playing it throws).
    const std::shared_ptr<AnimationClip>& clip() const noexcept { return _clip; }
    void SetClip(std::shared_ptr<AnimationClip> clip) { _clip = std::move(clip); }
    float fadeDuration() const override { return _fadeDuration; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    /// Playback rate given to the state at each play.
    float speed() const noexcept { return _speed; }
    void SetSpeed(float value) { _speed = value; }

    AnimationKey key() const override { return AnimationKey(_clip.get()); }
    std::unique_ptr<AnimationState> CreateState(AnimationPlayer& player) override;
    void Apply(AnimationState& state) override;
    void VisitFields(FieldVisitor& visitor);

private:
    std::shared_ptr<AnimationClip> _clip;
    float _fadeDuration = 0.25f;
    float _speed = 1.0f;
};

} // namespace engine
