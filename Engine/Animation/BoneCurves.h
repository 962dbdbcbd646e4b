#pragma once
#include <string>

#include "Engine/Animation/QuaternionKeys.h"
#include "Engine/Animation/Vector3Keys.h"

namespace engine {

/// The keyed local pose of one transform under the animated object: its path of child names
/// from that object ("" for the object itself, "Hips/Spine/Chest" for a bone), and translation,
/// rotation and scale tracks, each optional (an empty track leaves that part of the pose alone).
struct BoneCurves {
    std::string path;
    Vector3Keys translation;
    QuaternionKeys rotation;
    Vector3Keys scale;
};

} // namespace engine
