#pragma once

namespace engine {

/// Whether a director plays.
enum class PlayState {
    Paused,  ///< not advancing (also after Stop)
    Playing, ///< advancing every frame
};

} // namespace engine
