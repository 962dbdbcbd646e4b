#pragma once
#include <memory>
#include <vector>

#include "Engine/Timeline/Playable.h"

namespace engine {

class SceneObject;

/// The running form of a timeline: nodes made from its tracks and clips, and root nodes (a
/// timeline has one, whose speed scales its clock). Owned by a director (or a timeline state)
/// from its first play or evaluation until it stops. Game thread.
class PlayableGraph {
public:
    /// A graph for a timeline played on `owner` (may be null).
    explicit PlayableGraph(SceneObject* owner = nullptr);
    ~PlayableGraph();
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    /// The object the timeline plays on, or null.
    SceneObject* owner() const noexcept { return _owner; }
    /// A new node running `behaviour` (may be null) with `inputCount` input slots.
    Playable& CreatePlayable(std::shared_ptr<PlayableBehaviour> behaviour, int inputCount = 0);
    /// Marks `playable` (a node of this graph) as root node number rootCount().
    void AddRoot(Playable& playable);
    /// Number of root nodes.
    int GetRootPlayableCount() const noexcept { return static_cast<int>(_roots.size()); }
    /// Root node `index`, or null outside 0..count-1.
    Playable* GetRootPlayable(int index) const;
    /// Every node, in creation order.
    const std::vector<std::unique_ptr<Playable>>& playables() const noexcept { return _playables; }
    /// Tells every behaviour the graph stops (OnGraphStop), once; the destructor calls it too.
    void Stop();

private:
    SceneObject* _owner;
    std::vector<std::unique_ptr<Playable>> _playables;
    std::vector<Playable*> _roots;
    bool _stopped = false;
};

} // namespace engine
