#pragma once
#include <cstdint>

namespace Torvask {

/// The game's music and sound-effect names: each value indexes the matching clip list of the
/// AudioConfig asset. This game adds no members yet; a value is made with static_cast.
struct Audio {
    /// Music tracks, indexes into AudioConfig BGM.AudioList.
    enum class BGM : std::int32_t {};
    /// Sound effects, indexes into AudioConfig SE.AudioList.
    enum class SE : std::int32_t {};
};

} // namespace Torvask
