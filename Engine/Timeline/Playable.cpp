/*
 * Stores a node's inputs and weights in two parallel vectors sized once at construction, so one
 * index check covers both. Inputs are plain pointers and are not owned here.
 */
#include "Engine/Timeline/Playable.h"

#include "Engine/Errors/Exceptions.h"

namespace engine {

// A negative input count gives no slots. Slots start null with weight 0 until ConnectInput fills
// them.
Playable::Playable(PlayableGraph& graph, std::shared_ptr<PlayableBehaviour> behaviour, int inputCount)
    : _graph(&graph), _behaviour(std::move(behaviour)),
      _inputs(static_cast<std::size_t>(inputCount > 0 ? inputCount : 0), nullptr),
      _weights(static_cast<std::size_t>(inputCount > 0 ? inputCount : 0), 0.0f) {}

Playable* Playable::GetInput(int index) const {
    if (index < 0 || index >= GetInputCount()) throw ArgumentOutOfRangeException("index");
    return _inputs[static_cast<std::size_t>(index)];
}

float Playable::GetInputWeight(int index) const {
    if (index < 0 || index >= GetInputCount()) throw ArgumentOutOfRangeException("index");
    return _weights[static_cast<std::size_t>(index)];
}

// The weight is stored as given, without clamping.
void Playable::SetInputWeight(int index, float weight) {
    if (index < 0 || index >= GetInputCount()) throw ArgumentOutOfRangeException("index");
    _weights[static_cast<std::size_t>(index)] = weight;
}

// Replaces whatever the slot held; a null input empties it.
void Playable::ConnectInput(int index, Playable* input, float weight) {
    if (index < 0 || index >= GetInputCount()) throw ArgumentOutOfRangeException("index");
    _inputs[static_cast<std::size_t>(index)] = input;
    _weights[static_cast<std::size_t>(index)] = weight;
}

} // namespace engine
