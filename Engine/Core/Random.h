#pragma once
#include <cstdint>

namespace engine {

/// The engine's one process-wide random source for game code (enemy walk phases and the like).
/// Seeded from the clock at start; `InitState` makes a run reproducible. Game thread.
class Random {
public:
    /// Restarts the sequence from `seed`: the same seed gives the same draws.
    static void InitState(std::int32_t seed);
    /// One uniform draw in [0, 1].
    static float value();
    /// One uniform draw in [min, max] (for max < min, a draw in [max, min]).
    static float Range(float min, float max);
};

} // namespace engine
