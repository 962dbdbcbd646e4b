#include "Engine/Core/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {
std::mt19937& Source() {
    static std::mt19937 source(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return source;
}
} // namespace

void Random::InitState(std::int32_t seed) { Source().seed(static_cast<std::uint32_t>(seed)); }

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both ends.
    const std::uint32_t bits = Source()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

} // namespace engine
