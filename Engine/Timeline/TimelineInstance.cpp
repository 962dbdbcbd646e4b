/*
 * Builds a playable graph from a timeline and evaluates it at times the caller chooses. Evaluate
 * writes clip weights and local times into the graph first and then runs the track's mixer, which
 * works from them. Tracks and clips are matched to their nodes by index, so the asset's lists must
 * not be reordered, nor its tracks removed, while an instance lives.
 */
#include "Engine/Timeline/TimelineInstance.h"

#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Timeline/FrameData.h"
#include "Engine/Timeline/TimelineAsset.h"

namespace engine {

TimelineInstance::TimelineInstance(std::shared_ptr<TimelineAsset> asset, SceneObject* owner,
                                   std::vector<Handle<Object>> bindings)
    : _asset(std::move(asset)), _graph(owner) {
    const int trackCount = static_cast<int>(_asset->tracks.size());
    _root = &_graph.CreatePlayable(nullptr, trackCount);
    _graph.AddRoot(*_root);
    for (int i = 0; i < trackCount; ++i) {
        TrackAsset& track = *_asset->tracks[static_cast<std::size_t>(i)];
        TrackNode node;
        const int clipCount = static_cast<int>(track.clips().size());
        node.mixer = &track.CreateTrackMixer(_graph, owner, clipCount);
        for (int j = 0; j < clipCount; ++j) {
            const TimelineClip& clip = track.clips()[static_cast<std::size_t>(j)];
            // A clip without content keeps its slot as null, so input j still belongs to clip j.
            // Weights stay 0 until the first Evaluate.
            Playable* input = clip.asset ? &clip.asset->CreatePlayable(_graph, owner) : nullptr;
            node.mixer->ConnectInput(j, input, 0.0f);
            node.clips.push_back(input);
        }
        if (static_cast<std::size_t>(i) < bindings.size()) node.binding = bindings[static_cast<std::size_t>(i)];
        _root->ConnectInput(i, node.mixer, 1.0f);
        _tracks.push_back(std::move(node));
    }
}

// Stopping lets mixers undo their changes, such as a text's size or the game's time scale.
TimelineInstance::~TimelineInstance() { _graph.Stop(); }

void TimelineInstance::Evaluate(double time, double deltaTime, float weight, PoseMixer* poseMixer) {
    FrameData info;
    info.time = time;
    info.deltaTime = deltaTime;
    info.effectiveWeight = weight;
    info.poseMixer = poseMixer;
    const double duration = _asset->duration;
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        TrackNode& node = _tracks[i];
        const auto& clips = _asset->tracks[i]->clips();
        for (std::size_t j = 0; j < clips.size() && j < node.clips.size(); ++j) {
            // Set for clips that are not running too: the weight of 0 outside a clip's range is
            // what ends its influence.
            node.mixer->SetInputWeight(static_cast<int>(j), clips[j].EvaluateWeight(time, duration));
            if (node.clips[j]) node.clips[j]->SetTime(clips[j].ToLocalTime(time));
        }
        PlayableBehaviour* mixer = node.mixer->behaviour();
        // A track that keeps TrackAsset's default mixer has a node without a behaviour and nothing
        // to run.
        if (!mixer) continue;
        // Caught per track, so one failing mixer does not keep the later tracks from running.
        try {
            mixer->ProcessFrame(*node.mixer, info, node.binding.get());
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a timeline track mixer: ") + e.what());
        }
    }
}

} // namespace engine
