#pragma once
#include <vector>

#include "Engine/Animation/BoneCurves.h"
#include "Engine/Animation/CanvasGroupAlphaCurve.h"
#include "Engine/Core/Asset.h"

namespace engine {

/// A keyframed animation of an object and its descendants: per-transform translation, rotation
/// and scale keys (bones of a skeleton or any child by path) and canvas-group opacity curves.
/// Filled by a loader (glTF clips) or by code, then shared read-only between players through
/// std::shared_ptr. Times are seconds from the clip's start.
class AnimationClip : public Asset {
public:
    /// Length of one pass in seconds; a state's normalized time is its time divided by this.
    float length = 0.0f;
    /// Whether a state of this clip starts again at 0 after each pass.
    bool loop = false;
    /// The transform tracks, one entry per animated path.
    std::vector<BoneCurves> bones;
    /// The canvas-group opacity curves, one entry per animated path.
    std::vector<CanvasGroupAlphaCurve> canvasGroups;

    /// The largest key time of every track (a loader may use it as the length).
    float LastKeyTime() const;
};

} // namespace engine
