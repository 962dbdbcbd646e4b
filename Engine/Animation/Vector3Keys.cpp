/*
 * Samples a keyed vector track by finding the two keys around a time.
 */
#include "Engine/Animation/Vector3Keys.h"

#include <algorithm>

namespace engine {

Vector3 Vector3Keys::Sample(float time) const {
    const std::size_t n = std::min(times.size(), values.size());
    if (n == 0) return Vector3::zero();
    if (!(time > times.front())) return values.front();
    if (time >= times[n - 1]) return values[n - 1];
    // The checks above keep i between 1 and n - 1. With keys at 0, 1 and 2, time 1 gives i = 2, so
    // the blend starts exactly at key 1.
    const std::size_t i = static_cast<std::size_t>(std::upper_bound(times.begin(), times.begin() + n, time) - times.begin());
    const float t0 = times[i - 1], t1 = times[i];
    if (interpolation == KeyInterpolation::Step || t1 <= t0) return values[i - 1];
    return Vector3::LerpUnclamped(values[i - 1], values[i], (time - t0) / (t1 - t0));
}

} // namespace engine
