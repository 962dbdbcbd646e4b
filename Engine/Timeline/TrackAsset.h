#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Timeline/TimelineClip.h"

namespace engine {

class Object;
class Playable;
class PlayableGraph;
class SceneObject;

/// Base of the track kinds of a timeline: a named row of clips of one kind, bound by the
/// director to one object. A new kind derives from it and says what it binds to, which clip
/// kind it holds and what its mixer does (see PlayableBehaviour::ProcessFrame). Owned by its
/// timeline. Game thread.
class TrackAsset {
public:
    virtual ~TrackAsset() = default;

    /// The track's name.
    std::string name;
    /// The object the timeline file binds the track to: a path of child names from the
    /// director's object ("" for the director's object itself), used when the director has no
    /// binding of its own for the track; unset (no binding) when `hasBindingPath` is false.
    std::string bindingPath;
    bool hasBindingPath = false;

    /// The clips, in order of their start.
    const std::vector<TimelineClip>& clips() const noexcept { return _clips; }
    std::vector<TimelineClip>& clips() noexcept { return _clips; }
    /// Adds a clip holding `asset` (null: a new clip asset of this track's kind) at the end,
    /// gives it the track's defaults (OnCreateClip) and returns it.
    TimelineClip& CreateClip(std::shared_ptr<PlayableAsset> asset = nullptr);

    /// A new, default clip asset of the kind this track holds.
    virtual std::shared_ptr<PlayableAsset> CreateClipAsset() const = 0;
    /// Makes the track's mixer node in `graph` with `inputCount` inputs (one per clip); the
    /// default mixer does nothing.
    virtual Playable& CreateTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount);
    /// Whether `object` is of the kind this track binds to (null is always accepted).
    virtual bool AcceptsBinding(const Object* object) const = 0;
    /// The binding the director makes from an object found by path (the object itself, or a
    /// component of it); null when it has none of the kind.
    virtual Object* BindingFrom(SceneObject& object) const = 0;
    /// Gives a clip just created on the track its defaults (ease durations and the like).
    virtual void OnCreateClip(TimelineClip& clip);

private:
    std::vector<TimelineClip> _clips;
};

} // namespace engine
