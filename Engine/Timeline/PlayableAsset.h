#pragma once
#include "Engine/Timeline/ClipCaps.h"

namespace engine {

class FieldVisitor;
class Playable;
class PlayableGraph;
class SceneObject;

/// The authored content of one timeline clip; each track kind has its clip kind. Owned by its
/// clip. Game thread.
class PlayableAsset {
public:
    virtual ~PlayableAsset() = default;
    /// Makes this clip's node in `graph` for a timeline played on `owner` (may be null).
    virtual Playable& CreatePlayable(PlayableGraph& graph, SceneObject* owner) = 0;
    /// What the clip supports (default: nothing).
    virtual ClipCaps clipCaps() const { return ClipCaps::None; }
    /// Lists the clip's own authored fields (read from its entry in a timeline file).
    virtual void VisitFields(FieldVisitor&) {}
};

} // namespace engine
