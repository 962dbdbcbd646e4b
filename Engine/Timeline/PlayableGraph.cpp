/*
 * Owns the nodes of a running timeline and tells their behaviours once, in creation order, when it
 * ends.
 */
#include "Engine/Timeline/PlayableGraph.h"

#include <exception>

#include "Engine/Core/Log.h"

namespace engine {

PlayableGraph::PlayableGraph(SceneObject* owner) : _owner(owner) {}

PlayableGraph::~PlayableGraph() { Stop(); }

Playable& PlayableGraph::CreatePlayable(std::shared_ptr<PlayableBehaviour> behaviour, int inputCount) {
    // Nodes are allocated one by one so that their addresses hold while the vector grows; inputs
    // and roots point to them.
    _playables.push_back(std::make_unique<Playable>(*this, std::move(behaviour), inputCount));
    return *_playables.back();
}

void PlayableGraph::AddRoot(Playable& playable) { _roots.push_back(&playable); }

Playable* PlayableGraph::GetRootPlayable(int index) const {
    if (index < 0 || index >= GetRootPlayableCount()) return nullptr;
    return _roots[static_cast<std::size_t>(index)];
}

void PlayableGraph::Stop() {
    if (_stopped) return;
    // Set before the loop, so a behaviour that calls Stop again returns at once.
    _stopped = true;
    for (auto& playable : _playables) {
        if (!playable->behaviour()) continue;
        // One failing behaviour must not keep the rest from being told, and an exception leaving
        // the destructor would end the program.
        try {
            playable->behaviour()->OnGraphStop(*playable);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a timeline behaviour stopping: ") + e.what());
        }
    }
}

} // namespace engine
