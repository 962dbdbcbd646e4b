#pragma once

namespace engine {

/// How a play with a fade duration treats the weights of the player's states.
enum class FadeMode {
    /// Weights move at 1 / fadeDuration per second: a state at weight 0.5 reaches 1 in half the
    /// duration, and the others fall to 0 at the same rate.
    FixedSpeed,
    /// Every weight reaches its target in exactly fadeDuration, whatever it starts at.
    FixedDuration,
    /// As FixedSpeed, and the played state starts again from time 0 even when it is playing.
    FromStart,
};

} // namespace engine
