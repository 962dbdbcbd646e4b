#pragma once
#include <memory>

#include "Engine/Timeline/PlayableAsset.h"
#include "Engine/Timeline/TrackAsset.h"

namespace engine {

class FieldVisitor;

/// The clip of a time-scale track: the game time scale it asks for while it runs. Authored
/// field "timeScale" (0 or more; 0 freezes scaled time).
class TimeScalePlayableAsset final : public PlayableAsset {
public:
    /// The time scale the clip asks for at full weight (>= 0).
    float timeScale = 1.0f;

    Playable& CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
    /// Blending only: clips ease in and out of the game's own time scale.
    ClipCaps clipCaps() const override;
    /// Reads "timeScale"; a negative or non-finite value is refused naming the field.
    void VisitFields(FieldVisitor& visitor) override;
};

/// A track that drives the game's time scale (Time::timeScale) over its clips: while clips run,
/// the time scale is their values blended by weight, the rest of the weight going to the game's
/// own time scale (the one the clock had when the track first drove it, or the one something
/// else set since). When the graph is released (the director stops, by a wrap mode None end
/// included, or is destroyed), the game gets its own time scale back, unless something else has set the clock since the track's last
/// frame. It binds to nothing; a director that drives it should run on unscaled time, so that it
/// is not slowed by itself. Timeline files name it "TimeScaleTrack".
class TimeScaleTrack final : public TrackAsset {
public:
    std::shared_ptr<PlayableAsset> CreateClipAsset() const override;
    Playable& CreateTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount) override;
    /// Only null: the track drives the clock, not an object.
    bool AcceptsBinding(const Object* object) const override;
    /// Always null.
    Object* BindingFrom(SceneObject& object) const override;
};

} // namespace engine
