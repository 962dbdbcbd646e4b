#pragma once

namespace engine {

class PoseMixer;

/// What a mixer is told about the frame being evaluated.
struct FrameData {
    /// The timeline's time being shown (seconds).
    double time = 0.0;
    /// Timeline time passed since the previous evaluation (0 for a jump or a first frame).
    double deltaTime = 0.0;
    /// Weight of the whole timeline: 1 on a director; a timeline played as an animation state
    /// gives that state's weight.
    float effectiveWeight = 1.0f;
    /// Set when the timeline plays as an animation state: animation tracks add their clips here,
    /// into the player's own blend, instead of on top of it.
    PoseMixer* poseMixer = nullptr;
};

} // namespace engine
