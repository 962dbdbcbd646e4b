#pragma once
#include <vector>

#include "Engine/Animation/KeyInterpolation.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// A keyed vector track of a clip (a bone's translation or scale): times[i] (seconds, ascending)
/// holds values[i]. Outside the keys the first or last value holds. Both arrays have one length.
struct Vector3Keys {
    std::vector<float> times;
    std::vector<Vector3> values;
    KeyInterpolation interpolation = KeyInterpolation::Linear;

    /// Whether the track has no keys (it then leaves its target alone).
    bool empty() const noexcept { return times.empty(); }
    /// The value at `time`; zero for an empty track.
    Vector3 Sample(float time) const;
};

} // namespace engine
