/*
 * Feeds one clip into the mixer's base layer at the state's time; the mixer wraps or clamps that
 * time.
 */
#include "Engine/Animation/ClipState.h"

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/PoseMixer.h"

namespace engine {

// The base is initialised before _clip, so the name and loop flag are read before the move.
ClipState::ClipState(AnimationPlayer& player, AnimationKey key, std::shared_ptr<AnimationClip> clip)
    : AnimationState(player, key, clip ? clip->name : std::string(), clip && clip->loop), _clip(std::move(clip)) {}

float ClipState::length() const { return _clip ? _clip->length : 0.0f; }

void ClipState::Sample(PoseMixer& mixer, float weight) { mixer.AddClip(_clip, time(), weight); }

} // namespace engine
