/*
 * Walks the clip's bones, finds each target by its path from the root and sets its local transform
 * from the curves that hold keys. An empty path means the root itself, and a curve without keys
 * leaves that value as it was.
 */
#include "Engine/Content/ClipPose.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace engine {

int ClipPose::Apply(SceneObject& root, const AnimationClip& clip, float time) {
    int missing = 0;
    for (const auto& bone : clip.bones) {
        SceneObject* target = bone.path.empty() ? &root : root.Find(bone.path);
        if (!target) {
            ++missing;
            continue;
        }
        if (!bone.translation.empty()) target->transform().SetLocalPosition(bone.translation.Sample(time));
        if (!bone.rotation.empty()) target->transform().SetLocalRotation(bone.rotation.Sample(time));
        if (!bone.scale.empty()) target->transform().SetLocalScale(bone.scale.Sample(time));
    }
    return missing;
}

} // namespace engine
