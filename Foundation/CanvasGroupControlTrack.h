#pragma once
#include "Engine/Timeline/TrackAsset.h"

namespace Vortane {

/// A timeline track that animates a UI canvas group: binds to a canvas group, holds clips of
/// CanvasGroupControlClip, mixes them with CanvasGroupControlMixerBehaviour. Timeline files name
/// it "CanvasGroupControlTrack" (registered by FoundationTypes::Register).
class CanvasGroupControlTrack : public engine::TrackAsset {
public:
    std::shared_ptr<engine::PlayableAsset> CreateClipAsset() const override;
    /// A node of CanvasGroupControlMixerBehaviour with one input per clip.
    engine::Playable& CreateTrackMixer(engine::PlayableGraph& graph, engine::SceneObject* owner, int inputCount) override;
    bool AcceptsBinding(const engine::Object* object) const override;
    engine::Object* BindingFrom(engine::SceneObject& object) const override;
    /// A new clip starts with 0.5 s of ease-in and 0.5 s of ease-out.
    void OnCreateClip(engine::TimelineClip& clip) override;
};

} // namespace Vortane
