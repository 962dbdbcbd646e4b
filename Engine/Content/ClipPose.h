#pragma once
#include "Engine/Animation/AnimationClip.h"

namespace engine {

class SceneObject;

/// Poses a model instance as a clip holds it at one time, without an animation player: each
/// animated path below `root` takes the clip's translation, rotation and scale at `time`
/// (seconds). Serves contact sheets, tests and tools. Game thread.
struct ClipPose {
    /// Applies `clip` at `time` to `root` and its descendants; returns how many animated paths
    /// were missing below `root` (0 when the clip fits the hierarchy).
    static int Apply(SceneObject& root, const AnimationClip& clip, float time);
};

} // namespace engine
