#pragma once
#include <array>
#include <cstdint>

namespace Vortane {

/// Seeded pseudo-random generator (Knuth's subtractive method): the same seed gives the same
/// draws on every device and in every run. Not shared between threads.
class SubtractiveRandom {
public:
    /// Seeds with the millisecond tick count since system start (truncated to 32 bits).
    SubtractiveRandom();
    /// Seeds with `seed`; `seed` and `-seed` give the same draws, as do INT32_MIN and INT32_MAX.
    explicit SubtractiveRandom(std::int32_t seed);

    /// One draw scaled into [0, n) for n >= 1; 0 for n == 0 (a draw is still consumed).
    /// Throws engine::ArgumentOutOfRangeException ("n") for a negative n, without drawing.
    std::int32_t Next(std::int32_t n);
    /// One draw scaled into [0, 1).
    double NextDouble();

private:
    std::int32_t Draw();
    double Sample();

    std::array<std::int32_t, 56> _table{};
    std::int32_t _a = 0;
    std::int32_t _b = 21;
};

} // namespace Vortane
