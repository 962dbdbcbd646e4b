#pragma once
#include "Engine/Timeline/PlayableAsset.h"
#include "Foundation/CanvasGroupControlBehaviour.h"

namespace Vortane {

/// The clip asset of a canvas-group fade track: the values of its clip, edited per clip.
/// Authored field "template" (a record of CanvasGroupControlBehaviour's fields).
class CanvasGroupControlClip : public engine::PlayableAsset {
public:
    CanvasGroupControlBehaviour template_;

    /// A node of CanvasGroupControlBehaviour initialised from a copy of the template, no inputs.
    engine::Playable& CreatePlayable(engine::PlayableGraph& graph, engine::SceneObject* owner) override;
    /// Blending only.
    engine::ClipCaps clipCaps() const override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vortane
