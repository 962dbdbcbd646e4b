#pragma once
#include <string>

#include "Engine/Animation/AnimationCurve.h"

namespace engine {

/// The opacity over time of the canvas group on the object at `path` under the animated object
/// ("" for the object itself); the curve's time is the clip's time in seconds.
struct CanvasGroupAlphaCurve {
    std::string path;
    AnimationCurve alpha;
};

} // namespace engine
