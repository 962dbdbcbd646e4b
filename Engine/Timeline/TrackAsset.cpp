/*
 * Default track behaviour: clips added in code, a plain mixer node and an empty clip hook.
 */
#include "Engine/Timeline/TrackAsset.h"

#include "Engine/Timeline/PlayableGraph.h"

namespace engine {

TimelineClip& TrackAsset::CreateClip(std::shared_ptr<PlayableAsset> asset) {
    TimelineClip clip;
    clip.asset = asset ? std::move(asset) : CreateClipAsset();
    OnCreateClip(clip);
    _clips.push_back(std::move(clip));
    // The reference holds only until the clip list next grows or is reordered.
    return _clips.back();
}

Playable& TrackAsset::CreateTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.CreatePlayable(nullptr, inputCount);
}

void TrackAsset::OnCreateClip(TimelineClip&) {}

} // namespace engine
