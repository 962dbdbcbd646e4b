/*
 * Connects the fade track to the timeline: it supplies the clip asset, the mixer node that blends
 * the clips, and the rules for what the track may be bound to. The mixer starts with fresh state
 * at each CreateTrackMixer call, so defaults captured by one node do not carry over to another.
 */
#include "Foundation/CanvasGroupControlTrack.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Engine/UI/CanvasGroup.h"
#include "Foundation/CanvasGroupControlClip.h"
#include "Foundation/CanvasGroupControlMixerBehaviour.h"

namespace Vortane {

std::shared_ptr<engine::PlayableAsset> CanvasGroupControlTrack::CreateClipAsset() const {
    return std::make_shared<CanvasGroupControlClip>();
}

engine::Playable& CanvasGroupControlTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::SceneObject*,
                                                            int inputCount) {
    return graph.CreatePlayable(std::make_shared<CanvasGroupControlMixerBehaviour>(), inputCount);
}

bool CanvasGroupControlTrack::AcceptsBinding(const engine::Object* object) const {
    // Null is accepted so that a track can be left unbound; the mixer skips such frames.
    return !object || dynamic_cast<const engine::CanvasGroup*>(object) != nullptr;
}

engine::Object* CanvasGroupControlTrack::BindingFrom(engine::SceneObject& object) const {
    return object.GetComponent<engine::CanvasGroup>();
}

void CanvasGroupControlTrack::OnCreateClip(engine::TimelineClip& clip) {
    clip.easeInDuration = 0.5;
    clip.easeOutDuration = 0.5;
}

} // namespace Vortane
