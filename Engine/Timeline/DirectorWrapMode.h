#pragma once

namespace engine {

/// What a director does when its time reaches the timeline's duration.
enum class DirectorWrapMode {
    Hold, ///< stays on the last frame, still playing
    Loop, ///< starts again from 0
    None, ///< shows the last frame, then stops itself
};

} // namespace engine
