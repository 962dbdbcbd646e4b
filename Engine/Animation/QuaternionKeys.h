#pragma once
#include <vector>

#include "Engine/Animation/KeyInterpolation.h"
#include "Engine/Math/Quaternion.h"

namespace engine {

/// A keyed rotation track of a clip: times[i] (seconds, ascending) holds values[i] (unit
/// quaternions). Between keys it turns by the shortest way; outside them the first or last holds.
struct QuaternionKeys {
    std::vector<float> times;
    std::vector<Quaternion> values;
    KeyInterpolation interpolation = KeyInterpolation::Linear;

    /// Whether the track has no keys (it then leaves its target alone).
    bool empty() const noexcept { return times.empty(); }
    /// The rotation at `time`; identity for an empty track.
    Quaternion Sample(float time) const;
};

} // namespace engine
