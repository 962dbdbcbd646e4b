#pragma once
#include "Engine/Timeline/PlayableAsset.h"
#include "Engine/Timeline/TrackAsset.h"

namespace engine {

/// The clip of an activation track: it carries no values of its own.
class ActivationPlayableAsset final : public PlayableAsset {
public:
    Playable& CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
};

/// A track that keeps its bound scene object active while one of its clips runs and inactive
/// between them; when the timeline stops, the object gets back the active flag it had before
/// the timeline first changed it.
class ActivationTrack final : public TrackAsset {
public:
    std::shared_ptr<PlayableAsset> CreateClipAsset() const override;
    Playable& CreateTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount) override;
    bool AcceptsBinding(const Object* object) const override;
    Object* BindingFrom(SceneObject& object) const override;
};

} // namespace engine
