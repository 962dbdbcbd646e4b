#pragma once

namespace engine {

/// What a timeline clip of a kind supports, as flags.
enum class ClipCaps : unsigned {
    None = 0,
    Looping = 1u << 0,
    Extrapolation = 1u << 1,
    ClipIn = 1u << 2,
    SpeedMultiplier = 1u << 3,
    Blending = 1u << 4,
    All = Looping | Extrapolation | ClipIn | SpeedMultiplier | Blending,
};

constexpr ClipCaps operator|(ClipCaps a, ClipCaps b) { return static_cast<ClipCaps>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }
constexpr bool HasCap(ClipCaps caps, ClipCaps cap) { return (static_cast<unsigned>(caps) & static_cast<unsigned>(cap)) != 0; }

} // namespace engine
