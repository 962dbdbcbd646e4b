#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"
#include "Engine/Timeline/PlayableGraph.h"

namespace engine {

class PoseMixer;
class SceneObject;
class TimelineAsset;

/// One timeline made runnable: its graph (a root node over one mixer per track, each over one
/// node per clip) with each track's bound object, evaluated at a given time. Shared by the
/// director and the timeline animation state. Game thread.
class TimelineInstance {
public:
    /// Builds the graph of `asset` (not null) played on `owner`; `bindings[i]` is the object of
    /// track i (missing or empty entries: unbound).
    TimelineInstance(std::shared_ptr<TimelineAsset> asset, SceneObject* owner, std::vector<Handle<Object>> bindings);
    /// Stops the graph (OnGraphStop of every behaviour).
    ~TimelineInstance();

    /// The graph.
    PlayableGraph& graph() noexcept { return _graph; }
    /// The root node (its speed scales the clock of whoever advances the timeline).
    Playable& root() noexcept { return *_root; }
    /// The timeline.
    const std::shared_ptr<TimelineAsset>& asset() const noexcept { return _asset; }

    /// Sets every clip's weight and local time for `time` and runs each track's mixer with its
    /// bound object (a destroyed binding is passed as null).
    void Evaluate(double time, double deltaTime, float weight = 1.0f, PoseMixer* poseMixer = nullptr);

private:
    struct TrackNode {
        Playable* mixer;
        std::vector<Playable*> clips;
        Handle<Object> binding;
    };
    std::shared_ptr<TimelineAsset> _asset;
    PlayableGraph _graph;
    Playable* _root = nullptr;
    std::vector<TrackNode> _tracks;
};

} // namespace engine
