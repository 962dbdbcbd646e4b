/*
 * Finds the latest key time across a clip's transform tracks and opacity curves.
 */
#include "Engine/Animation/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::LastKeyTime() const {
    float last = 0.0f;
    for (const auto& bone : bones) {
        // Only the last key is read, so key times must ascend. Empty tracks are skipped; a clip
        // without keys gives 0.
        if (!bone.translation.times.empty()) last = std::max(last, bone.translation.times.back());
        if (!bone.rotation.times.empty()) last = std::max(last, bone.rotation.times.back());
        if (!bone.scale.times.empty()) last = std::max(last, bone.scale.times.back());
    }
    for (const auto& group : canvasGroups)
        if (!group.alpha.keys().empty()) last = std::max(last, group.alpha.keys().back().time);
    return last;
}

} // namespace engine
