#pragma once

namespace engine {

class Object;
class Playable;
struct FrameData;

/// Base of the behaviours a timeline's playables run: the values of one clip, or the mixer of
/// one track. Game thread.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    /// Called once per evaluated frame on a track's mixer: `playable` is the mixer's node (its
    /// inputs are the track's clips, in clip order, weighted by their ease at this time),
    /// `info` the frame, `playerData` the object bound to the track (may be null).
    virtual void ProcessFrame(Playable& playable, const FrameData& info, Object* playerData);
    /// Called when the graph that holds this behaviour is released (the director stopped).
    virtual void OnGraphStop(Playable& playable);
};

} // namespace engine
