#pragma once

namespace engine {

/// The shape of a tween's progress over one loop (t and the result both 0 to 1).
enum class Ease {
    Linear,  ///< t
    OutQuad, ///< 1 - (1 - t)^2: fast start, soft stop. The default of every tween.
};

/// The eased progress for `t` in [0, 1] (clamped).
float Evaluate(Ease ease, float t);

} // namespace engine
