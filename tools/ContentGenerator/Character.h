#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/ContentGenerator/GltfWriter.h"

namespace content {

/// The bones of every figure, parents before children.
enum Bone {
    Hips, Spine, Chest, Neck, Head,
    UpperArmR, LowerArmR, HandR, UpperArmL, LowerArmL, HandL,
    UpperLegR, LowerLegR, FootR, UpperLegL, LowerLegL, FootL,
    BoneCount
};

/// A figure's local bone rotations and the hips' offset from their bind position.
struct Pose {
    std::array<Quaternion, BoneCount> rotation;
    Vector3 hipsOffset = Vector3::zero();
    Pose() { rotation.fill(Quaternion::identity()); }
};

/// A keyframed motion as a function of time, sampled into keys when written.
struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::function<Pose(float time)> pose;
};

/// A stylised humanoid: proportions, colours, extras on the head, whether it holds the sword, and
/// its clips. Written as one skinned glTF model.
struct Character {
    std::string name;
    float legLength = 0.9f, torso = 0.55f, shoulder = 0.2f, armLength = 0.6f, head = 0.13f, bulk = 1.0f, hipWidth = 0.09f;
    std::array<float, 4> skin{}, body{}, accent{};
    enum class Headgear { Hair, Helmet, Horns, PointyHat } headgear = Headgear::Hair;
    bool sword = false;
    std::vector<Clip> clips;

    /// The bone's parent, or -1 for the hips.
    static int Parent(int bone);
    /// The node name of `bone` ("UpperArmR").
    static const char* Name(int bone);
    /// The bone's offset from its parent in the bind pose (the hips: from the model root).
    Vector3 BindOffset(int bone) const;
    /// World (model-root) rotations and positions of every bone in `pose`.
    void Solve(const Pose& pose, std::array<Quaternion, BoneCount>& rotations, std::array<Vector3, BoneCount>& positions) const;
    /// The local rotation that turns the right arm so that it points along `direction` (model
    /// axes) with the blade, held in line with the arm, lying flat in the plane whose normal is `normal`.
    void AimSwordArm(Pose& pose, Vector3 direction, Vector3 normal) const;

    /// Writes the model (skeleton, skinned body, sword) and every clip.
    void Write(GltfWriter& writer) const;
};

/// The player and the enemy kinds, with their clips.
std::vector<Character> Characters();

} // namespace content
