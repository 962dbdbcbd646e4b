#pragma once

namespace engine {

/// A snapshot of the state an animator layer is playing.
struct AnimatorStateInfo {
    /// Animator::StringToHash of "Base Layer." + the state's name (0 when nothing plays).
    int fullPathHash = 0;
    /// Animator::StringToHash of the state's name (0 when nothing plays).
    int shortNameHash = 0;
    /// Time in passes of the state since it started: the integer part counts finished passes.
    float normalizedTime = 0.0f;
    /// Length of one pass in seconds.
    float length = 0.0f;
    /// Whether the state repeats.
    bool loop = false;
};

} // namespace engine
