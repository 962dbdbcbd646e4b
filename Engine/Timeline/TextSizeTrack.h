#pragma once
#include <memory>

#include "Engine/Timeline/PlayableAsset.h"
#include "Engine/Timeline/TrackAsset.h"

namespace engine {

class FieldVisitor;

/// The clip of a text-size track: how many times its own font size the text is drawn at while
/// the clip runs. Authored field "scale" (above 0).
class TextSizePlayableAsset final : public PlayableAsset {
public:
    /// The factor on the text's own font size at full weight (> 0).
    float scale = 1.0f;

    Playable& CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
    /// Blending only: clips ease in and out of the text's own size.
    ClipCaps clipCaps() const override;
    /// Reads "scale"; a value of 0 or less, or not finite, is refused naming the field.
    void VisitFields(FieldVisitor& visitor) override;
};

/// A track that grows or shrinks a UI text (its font size, in whole canvas pixels) over its
/// clips: the clips' factors blended by weight, the rest of the weight going to the text's own
/// size (the one it had when the track first drove it, or the one something else set since).
/// When the graph is released (the director stops or is destroyed) the text gets its own size
/// back, unless something else has set it since the track's last frame. Binds to a Text (or the
/// Text of the object its binding path names). Timeline files name it "TextSizeTrack".
class TextSizeTrack final : public TrackAsset {
public:
    std::shared_ptr<PlayableAsset> CreateClipAsset() const override;
    Playable& CreateTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount) override;
    bool AcceptsBinding(const Object* object) const override;
    Object* BindingFrom(SceneObject& object) const override;
};

} // namespace engine
