/*
 * Builds the runtime side of a fade clip: CreatePlayable hands the graph a fresh behaviour copied
 * from template_, so a node never shares its values with the asset or another node.
 */
#include "Foundation/CanvasGroupControlClip.h"

#include <memory>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Timeline/PlayableGraph.h"

namespace Vortane {

engine::Playable& CanvasGroupControlClip::CreatePlayable(engine::PlayableGraph& graph, engine::SceneObject*) {
    return graph.CreatePlayable(std::make_shared<CanvasGroupControlBehaviour>(template_));
}

engine::ClipCaps CanvasGroupControlClip::clipCaps() const { return engine::ClipCaps::Blending; }

void CanvasGroupControlClip::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "template", template_); }

} // namespace Vortane
