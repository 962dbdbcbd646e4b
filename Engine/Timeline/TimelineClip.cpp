/*
 * Decides whether a clip runs at a given time and how much it weighs there.
 */
#include "Engine/Timeline/TimelineClip.h"

#include <algorithm>

namespace engine {

bool TimelineClip::Contains(double time, double timelineDuration) const {
    if (time < start) return false;
    const double e = end();
    // A clip over 1 to 2 covers time 2 on a timeline of 2, but not on one of 3.
    return time < e || (time <= e && e >= timelineDuration);
}

float TimelineClip::EvaluateWeight(double time, double timelineDuration) const {
    if (!Contains(time, timelineDuration)) return 0.0f;
    double weight = 1.0;
    if (easeInDuration > 0.0 && time < start + easeInDuration) weight = (time - start) / easeInDuration;
    // With both eases 1.5 on a clip over 0 to 2, time 1.25 gives ramps of 0.83 and 0.5, so 0.5 is
    // taken.
    if (easeOutDuration > 0.0 && time > end() - easeOutDuration) weight = std::min(weight, (end() - time) / easeOutDuration);
    return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

} // namespace engine
