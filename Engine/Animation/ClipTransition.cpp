/*
 * Turns an authored clip, fade and speed into a state keyed by the clip.
 */
#include "Engine/Animation/ClipTransition.h"

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/ClipState.h"
#include "Engine/Core/FieldVisitor.h"

namespace engine {

ClipTransition::ClipTransition(std::shared_ptr<AnimationClip> clip, float fadeDuration, float speed)
    : _clip(std::move(clip)), _fadeDuration(fadeDuration), _speed(speed) {}

std::unique_ptr<AnimationState> ClipTransition::CreateState(AnimationPlayer& player) {
    if (!_clip) return nullptr;
    return std::make_unique<ClipState>(player, key(), _clip);
}

// Speed is set here rather than in CreateState because every play of this clip shares one state,
// so each play of the transition must set it again.
void ClipTransition::Apply(AnimationState& state) { state.SetSpeed(_speed); }

void ClipTransition::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "clip", _clip);
    Field(visitor, "fadeDuration", _fadeDuration);
    Field(visitor, "speed", _speed);
}

} // namespace engine
