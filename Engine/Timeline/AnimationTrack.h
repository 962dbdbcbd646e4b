#pragma once
#include <memory>

#include "Engine/Timeline/PlayableAsset.h"
#include "Engine/Timeline/TrackAsset.h"

namespace engine {

class AnimationClip;
class FieldVisitor;

/// The clip of an animation track: an animation clip, played from the clip's start (plus
/// clip-in) at the timeline's rate. Authored field "clip" (asset path).
class AnimationPlayableAsset final : public PlayableAsset {
public:
    std::shared_ptr<AnimationClip> clip;

    Playable& CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
    ClipCaps clipCaps() const override;
    void VisitFields(FieldVisitor& visitor) override;
};

/// A track that plays its clips on the bound AnimationPlayer, blended by the clips' weights.
/// On a director the clips go on top of the player's own states (AnimationPlayer::
/// SetOverrideInputs) until the timeline stops; in a timeline played as an animation state
/// they are that state's pose.
class AnimationTrack final : public TrackAsset {
public:
    std::shared_ptr<PlayableAsset> CreateClipAsset() const override;
    Playable& CreateTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount) override;
    bool AcceptsBinding(const Object* object) const override;
    Object* BindingFrom(SceneObject& object) const override;
};

} // namespace engine
