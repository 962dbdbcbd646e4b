#pragma once

namespace engine {

/// How a keyed track of a clip fills the time between two keys.
enum class KeyInterpolation {
    Linear, ///< straight blend (spherical for rotations, by the shortest way)
    Step,   ///< the earlier key's value until the next key
};

} // namespace engine
