#pragma once
#include <memory>
#include <vector>

#include "Engine/Animation/ITransition.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"

namespace engine {

class FieldVisitor;
class TimelineAsset;

/// A transition that plays a timeline as an animation state of the player: the timeline's
/// animation tracks (unbound, or bound to this player) give the state's pose, its other tracks
/// run with their bindings at the state's time. Authored fields "asset" (asset path),
/// "fadeDuration", "speed", "loop", "bindings" (objects by track index).
class TimelineTransition final : public ITransition {
public:
    TimelineTransition() = default;
    explicit TimelineTransition(std::shared_ptr<TimelineAsset> asset, float fadeDuration = 0.25f, float speed = 1.0f,
                                bool loop = false);

    /// The timeline; may be null (then playing it throws).
    const std::shared_ptr<TimelineAsset>& asset() const noexcept { return _asset; }
    void SetAsset(std::shared_ptr<TimelineAsset> asset) { _asset = std::move(asset); }
    float fadeDuration() const override { return _fadeDuration; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    /// Playback rate given to the state at each play.
    float speed() const noexcept { return _speed; }
    void SetSpeed(float value) { _speed = value; }
    /// Whether the state starts again after each pass.
    bool loop() const noexcept { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    /// Objects bound to the tracks, by track index (empty entries: the track's own binding path
    /// under the player's object, or the player for animation tracks).
    const std::vector<Handle<Object>>& bindings() const noexcept { return _bindings; }
    void SetBindings(std::vector<Handle<Object>> bindings) { _bindings = std::move(bindings); }

    std::unique_ptr<AnimationState> CreateState(AnimationPlayer& player) override;
    void Apply(AnimationState& state) override;
    void VisitFields(FieldVisitor& visitor);

private:
    std::shared_ptr<TimelineAsset> _asset;
    float _fadeDuration = 0.25f;
    float _speed = 1.0f;
    bool _loop = false;
    std::vector<Handle<Object>> _bindings;
};

} // namespace engine
