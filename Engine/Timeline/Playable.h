#pragma once
#include <memory>
#include <vector>

#include "Engine/Timeline/PlayableBehaviour.h"

namespace engine {

class PlayableGraph;

/// A node of a PlayableGraph: an optional behaviour, weighted inputs (other nodes of the same
/// graph), a local time and a speed. Owned by its graph. Game thread.
class Playable {
public:
    /// A node of `graph` running `behaviour` (may be null) with `inputCount` empty inputs. Made
    /// by PlayableGraph::CreatePlayable.
    Playable(PlayableGraph& graph, std::shared_ptr<PlayableBehaviour> behaviour, int inputCount);

    /// The graph that owns the node.
    PlayableGraph& graph() const noexcept { return *_graph; }
    /// The behaviour, or null.
    PlayableBehaviour* behaviour() const noexcept { return _behaviour.get(); }
    /// The behaviour as T, or null when it is none or another type.
    template <class T>
    T* GetBehaviour() const { return dynamic_cast<T*>(_behaviour.get()); }

    /// Number of input slots.
    int GetInputCount() const noexcept { return static_cast<int>(_inputs.size()); }
    /// The node in input slot `index` (may be null); throws ArgumentOutOfRangeException("index").
    Playable* GetInput(int index) const;
    /// The weight of input `index` (0 to 1); throws ArgumentOutOfRangeException("index").
    float GetInputWeight(int index) const;
    /// Sets the weight of input `index`; throws ArgumentOutOfRangeException("index").
    void SetInputWeight(int index, float weight);
    /// Connects `input` into slot `index` with `weight`; throws ArgumentOutOfRangeException("index").
    void ConnectInput(int index, Playable* input, float weight);

    /// Local time (seconds); a clip's node holds the time inside its clip.
    double GetTime() const noexcept { return _time; }
    void SetTime(double seconds) { _time = seconds; }
    /// Rate of the node (1 = normal). On a timeline's root node it scales the director's clock.
    double GetSpeed() const noexcept { return _speed; }
    void SetSpeed(double value) { _speed = value; }

private:
    PlayableGraph* _graph;
    std::shared_ptr<PlayableBehaviour> _behaviour;
    std::vector<Playable*> _inputs;
    std::vector<float> _weights;
    double _time = 0.0;
    double _speed = 1.0;
};

} // namespace engine
