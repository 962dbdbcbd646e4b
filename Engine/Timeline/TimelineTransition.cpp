/*
 * Holds a timeline with its playback settings and makes a state from them for a player.
 */
#include "Engine/Timeline/TimelineTransition.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/Timeline/TimelineState.h"

namespace engine {

TimelineTransition::TimelineTransition(std::shared_ptr<TimelineAsset> asset, float fadeDuration, float speed, bool loop)
    : _asset(std::move(asset)), _fadeDuration(fadeDuration), _speed(speed), _loop(loop) {}

// The state gets its own copy of the bindings, so a later SetBindings affects only states made
// after it.
std::unique_ptr<AnimationState> TimelineTransition::CreateState(AnimationPlayer& player) {
    if (!_asset) return nullptr;
    return std::make_unique<TimelineState>(player, key(), _asset, _loop, _bindings);
}

void TimelineTransition::Apply(AnimationState& state) { state.SetSpeed(_speed); }

void TimelineTransition::VisitFields(FieldVisitor& visitor) {
    // Comes before the asset field, since reading that may need the timeline loader.
    TimelineAsset::RegisterLoader();
    Field(visitor, "asset", _asset);
    Field(visitor, "fadeDuration", _fadeDuration);
    Field(visitor, "speed", _speed);
    Field(visitor, "loop", _loop);
    Field(visitor, "bindings", _bindings);
}

} // namespace engine
