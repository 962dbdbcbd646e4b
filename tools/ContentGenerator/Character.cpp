/*
 * Builds stylised humanoid figures with their motions and hands them to a GltfWriter as skinned
 * models. The motion functions turn a time into a Pose; Slash and Whirl also call AimSwordArm,
 * which runs Solve to find the chest's world rotation before it sets the sword arm. Characters
 * fills in proportions, colours and clips; Write lays out the body in the bind pose, then samples
 * the clips into keys. Solve and Write walk the bones in enum order and rely on parents having
 * lower indices than their children. Here +y is up, +z forward and +x the figure's right.
 */
#include "tools/ContentGenerator/Character.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {
constexpr float kFps = 30.0f;
// Material slots for the body mesh. Their order must match the list Write passes to AddMesh, where
// sub-mesh k takes the k-th material.
constexpr int kSkin = 0, kBody = 1, kAccent = 2;

float Rad(float degrees) { return degrees * engine::Mathf::Deg2Rad; }
// Eases from 0 to 1 with zero slope at both ends, so motions start and stop softly. Input outside
// 0..1 is clamped: 0.25 gives 0.0625 * 2.5 = 0.156, and 1.7 gives 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// Eased progress through a time window: 0 before it and 1 after it, so callers can combine phases
// without testing the time. The two bounds must differ, as their difference is the divisor.
float Phase(float t, float from, float to) { return Smooth((t - from) / (to - from)); }
Quaternion Swing(float forwardDegrees, float sideDegrees = 0.0f) {
    // Turns a limb that hangs along -y so that it points forward (+z) and out (+x) by these angles.
    const Vector3 to(std::sin(Rad(sideDegrees)), -std::cos(Rad(forwardDegrees)) * std::cos(Rad(sideDegrees)),
                     std::sin(Rad(forwardDegrees)) * std::cos(Rad(sideDegrees)));
    return Quaternion::FromToRotation(Vector3::down(), to.normalized());
}
// Swing's counterpart for bones that stand along +y. A side angle makes the vector longer than 1,
// hence the normalising.
Quaternion Lean(float forwardDegrees, float sideDegrees = 0.0f) {
    const Vector3 to(std::sin(Rad(sideDegrees)), std::cos(Rad(forwardDegrees)), std::sin(Rad(forwardDegrees)));
    return Quaternion::FromToRotation(Vector3::up(), to.normalized());
}
Quaternion Twist(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up()); }
// Direction in the ground plane: 0 is straight ahead, 90 the figure's right, -90 its left.
Vector3 Horizontal(float degrees) { return Vector3(std::sin(Rad(degrees)), 0.0f, std::cos(Rad(degrees))); }
Pose Blend(const Pose& a, const Pose& b, float t) {
    Pose out;
    for (int i = 0; i < BoneCount; ++i) out.rotation[i] = Quaternion::Slerp(a.rotation[i], b.rotation[i], t);
    out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
    return out;
}

// --- motions -------------------------------------------------------------------------------

Pose Idle(float t) {
    Pose p;
    // One breath takes 2 s, the length of both Idle clips, so the last key matches the first and
    // the loop has no jump.
    const float breath = std::sin(2.0f * engine::Mathf::PI * t / 2.0f);
    p.rotation[Spine] = Lean(2.0f * breath);
    p.rotation[UpperArmR] = Swing(4.0f, 8.0f + 2.0f * breath);
    p.rotation[UpperArmL] = Swing(4.0f, -8.0f - 2.0f * breath);
    p.rotation[LowerArmR] = p.rotation[LowerArmL] = Swing(12.0f);
    p.hipsOffset = Vector3(0.0f, -0.01f + 0.01f * breath, 0.0f);
    return p;
}

// One sine drives the cycle: the legs swing in opposition and each arm opposes the leg on its own
// side. The pose repeats after `period`, so a looping clip must last a whole number of periods.
Pose Run(float t, float period = 0.6f, float stride = 40.0f) {
    Pose p;
    const float s = std::sin(2.0f * engine::Mathf::PI * t / period);
    p.rotation[UpperLegR] = Swing(stride * s);
    p.rotation[UpperLegL] = Swing(-stride * s);
    // The knee bends backwards, and most while its thigh is behind the body: at s = -1 the right
    // shin is at -65 degrees, for s >= 0 at -20.
    p.rotation[LowerLegR] = Swing(-(20.0f + 45.0f * std::max(0.0f, -s)));
    p.rotation[LowerLegL] = Swing(-(20.0f + 45.0f * std::max(0.0f, s)));
    p.rotation[FootR] = Swing(-10.0f * s);
    p.rotation[FootL] = Swing(10.0f * s);
    p.rotation[UpperArmR] = Swing(-0.75f * stride * s, 10.0f);
    p.rotation[UpperArmL] = Swing(0.75f * stride * s, -10.0f);
    p.rotation[LowerArmR] = p.rotation[LowerArmL] = Swing(50.0f);
    p.rotation[Spine] = Lean(12.0f);
    p.rotation[Chest] = Twist(8.0f * s);
    p.hipsOffset = Vector3(0.0f, 0.04f * std::abs(s) - 0.04f, 0.0f);
    return p;
}

// A slash: wind up to `from`, sweep through the front to `to` within a plane tilted by `tilt`
// degrees about the forward axis, then recover to `rest`.
Pose Slash(const Character& c, float t, float length, float from, float to, float tilt, float twist, const Pose& rest) {
    // In a 0.5 s clip the wind-up ends at 0.15 s and the sweep at 0.35 s. Phase clamps, so the
    // angle stays at `from` before the sweep and at `to` after it. Combo1, from 80 to -80, points
    // straight ahead at 0.25 s.
    const float windUp = 0.3f * length, sweepEnd = 0.7f * length;
    const float sweep = Phase(t, windUp, sweepEnd);
    const float angle = from + (to - from) * sweep;
    const Quaternion plane = Quaternion::AngleAxis(tilt, Vector3::forward());
    Pose aimed = rest;
    aimed.rotation[Chest] = Twist(twist * (1.0f - 2.0f * sweep)) * rest.rotation[Chest];
    aimed.rotation[Spine] = Lean(10.0f);
    aimed.rotation[UpperArmL] = Swing(20.0f - 40.0f * sweep, -35.0f);
    // Must follow the chest and spine changes, because the arm is computed against the chest's
    // world rotation.
    c.AimSwordArm(aimed, plane * Horizontal(angle), plane * Vector3::up());
    // Each blend reaches `aimed` at its boundary with the sweep, so the pose does not jump there;
    // at t = 0 and t = length the result is `rest`.
    if (t < windUp) return Blend(rest, aimed, Phase(t, 0.0f, windUp));
    if (t > sweepEnd) return Blend(aimed, rest, Phase(t, sweepEnd, length));
    return aimed;
}

Pose Whirl(const Character& c, float t, float length) {
    // At 0.15 of a 0.6 s period the sine is 1, so this is a frozen stride with the thighs 15
    // degrees forward and back.
    Pose p = Run(0.15f, 0.6f, 15.0f);
    // One full turn between 10% and 85% of the clip. At 0.8 s that is 18 key intervals with a peak
    // of about 30 degrees each, far below the 180 at which a blend between keys would turn the
    // other way.
    const float spin = Phase(t, 0.1f * length, 0.85f * length);
    p.rotation[Hips] = Twist(360.0f * spin);
    p.rotation[Spine] = Lean(5.0f);
    p.rotation[UpperArmL] = Swing(0.0f, -85.0f);
    Pose aimed = p;
    c.AimSwordArm(aimed, p.rotation[Hips] * Horizontal(80.0f), Vector3::up()); // the arm turns with the hips
    const float arm = std::min(Phase(t, 0.0f, 0.1f * length), 1.0f - Phase(t, 0.9f * length, length));
    Pose out = Blend(p, aimed, arm);
    out.rotation[Hips] = p.rotation[Hips];
    out.hipsOffset = Vector3(0.0f, -0.08f * std::sin(engine::Mathf::PI * t / length), 0.0f);
    return out;
}

Pose KnockBack(float t, float length) {
    Pose p;
    // Recoil strength: it reaches 1 at a quarter of the clip, holds until half, then eases to 0.4,
    // not 0. The spine peaks at -30 degrees and ends at -12, so the clip does not return to
    // neutral by itself.
    const float hit = Phase(t, 0.0f, 0.25f * length) * (1.0f - 0.6f * Phase(t, 0.5f * length, length));
    p.rotation[Spine] = Lean(-30.0f * hit);
    p.rotation[Chest] = Lean(-15.0f * hit);
    p.rotation[Neck] = Lean(-20.0f * hit);
    p.rotation[UpperArmR] = Swing(60.0f * hit, 50.0f * hit);
    p.rotation[UpperArmL] = Swing(60.0f * hit, -50.0f * hit);
    p.rotation[UpperLegR] = Swing(30.0f * hit);
    p.rotation[UpperLegL] = Swing(-10.0f * hit);
    p.rotation[LowerLegR] = p.rotation[LowerLegL] = Swing(-40.0f * hit);
    p.hipsOffset = Vector3(0.0f, -0.12f * hit, -0.2f * hit);
    return p;
}

Pose Fall(float t, float length) {
    Pose p;
    // Two full cycles per clip, so the loop closes. Left and right limbs take opposite signs of s
    // and flail in turn.
    const float s = std::sin(2.0f * engine::Mathf::PI * t / length * 2.0f);
    p.rotation[Spine] = Lean(-15.0f);
    p.rotation[UpperArmR] = Swing(20.0f + 25.0f * s, 150.0f);
    p.rotation[UpperArmL] = Swing(20.0f - 25.0f * s, -150.0f);
    p.rotation[UpperLegR] = Swing(40.0f + 30.0f * s);
    p.rotation[UpperLegL] = Swing(40.0f - 30.0f * s);
    p.rotation[LowerLegR] = Swing(-60.0f + 20.0f * s);
    p.rotation[LowerLegL] = Swing(-60.0f - 20.0f * s);
    p.hipsOffset = Vector3(0.0f, 0.05f * s, 0.0f);
    return p;
}

Pose Dance(float t, float length) {
    Pose p;
    const float beat = 2.0f * engine::Mathf::PI * t / length * 2.0f;
    const float s = std::sin(beat), c = std::cos(beat);
    p.rotation[Hips] = Twist(15.0f * s);
    p.rotation[Chest] = Twist(-20.0f * s) * Lean(0.0f, 8.0f * c);
    // Both arms add the same 50 * s to mirrored angles, so they alternate: at s = 1 the right is
    // raised at 150 while the left is low at -50.
    p.rotation[UpperArmR] = Swing(10.0f, 100.0f + 50.0f * s);
    p.rotation[UpperArmL] = Swing(10.0f, -100.0f + 50.0f * s);
    p.rotation[LowerArmR] = Swing(60.0f + 30.0f * c);
    p.rotation[LowerArmL] = Swing(60.0f - 30.0f * c);
    p.rotation[UpperLegR] = Swing(35.0f * std::max(0.0f, s));
    p.rotation[LowerLegR] = Swing(-60.0f * std::max(0.0f, s));
    p.rotation[UpperLegL] = Swing(35.0f * std::max(0.0f, -s));
    p.rotation[LowerLegL] = Swing(-60.0f * std::max(0.0f, -s));
    p.rotation[Head] = Lean(0.0f, 12.0f * c);
    p.hipsOffset = Vector3(0.05f * s, 0.05f * std::abs(c) - 0.05f, 0.0f);
    return p;
}

Pose Walk(float t, float length, float sway) {
    // With the period equal to the clip length, one clip holds one step per leg. The assignments
    // below replace parts of the run pose and so must come after it.
    Pose p = Run(t, length, 25.0f);
    p.rotation[Spine] = Lean(4.0f, sway * std::sin(2.0f * engine::Mathf::PI * t / length));
    p.rotation[LowerArmR] = p.rotation[LowerArmL] = Swing(15.0f);
    p.hipsOffset = p.hipsOffset * 0.5f;
    return p;
}

Pose EnemyIdle(float t, float length) {
    // Idle repeats every 2 s whatever `length` is, so `length` must be a multiple of 2 s for
    // breathing and head turn to loop together.
    Pose p = Idle(t);
    p.rotation[Neck] = Twist(12.0f * std::sin(2.0f * engine::Mathf::PI * t / length));
    p.rotation[UpperArmR] = Swing(10.0f, 14.0f);
    p.rotation[UpperArmL] = Swing(10.0f, -14.0f);
    return p;
}

// The character is taken by value and captured by copy, because the sword clips run later, inside
// Write, when this parameter is gone. Emptying the list first keeps old clips out of those copies.
std::vector<Clip> PlayerClips(Character c) {
    c.clips.clear();
    std::vector<Clip> clips;
    // The first pose of the Idle clip. Combo1 and Combo2 start and end on it, so they join Idle
    // and each other without a jump.
    const Pose guard = Idle(0.0f);
    clips.push_back({"Idle", 2.0f, true, [](float t) { return Idle(t); }});
    clips.push_back({"Run", 0.6f, true, [](float t) { return Run(t); }});
    // The length is given twice, to the clip and to Slash; if they differ, the recovery is cut off
    // or ends early. Run(t) as the rest pose keeps the legs running under the slash.
    clips.push_back({"RunAttackRight", 0.5f, false,
                     [c](float t) { return Slash(c, t, 0.5f, 85.0f, -85.0f, 0.0f, 30.0f, Run(t)); }});
    clips.push_back({"RunAttackLeft", 0.5f, false,
                     [c](float t) { return Slash(c, t, 0.5f, -85.0f, 85.0f, 0.0f, -30.0f, Run(t)); }});
    clips.push_back({"KnockBack", 0.8f, false, [](float t) { return KnockBack(t, 0.8f); }});
    clips.push_back({"Whirlslash", 0.8f, false, [c](float t) { return Whirl(c, t, 0.8f); }});
    clips.push_back({"Combo1", 0.5f, false,
                     [c, guard](float t) { return Slash(c, t, 0.5f, 80.0f, -80.0f, 10.0f, 35.0f, guard); }});
    clips.push_back({"Combo2", 0.5f, false,
                     [c, guard](float t) { return Slash(c, t, 0.5f, -80.0f, 80.0f, -25.0f, -35.0f, guard); }});
    clips.push_back({"Combo3", 0.6f, false, [c, guard](float t) {
                         Pose p = Slash(c, t, 0.6f, 75.0f, -95.0f, 35.0f, 45.0f, guard);
                         // A hop that peaks at 0.225 s and lands at 0.45 s, just after the sweep
                         // ends at 0.42 s. Without the clamp the sine would turn negative and sink
                         // the hips for the remaining time.
                         p.hipsOffset = Vector3(0.0f, 0.12f * std::sin(engine::Mathf::PI * std::clamp(t / 0.45f, 0.0f, 1.0f)), 0.0f);
                         return p;
                     }});
    clips.push_back({"Fall", 1.0f, true, [](float t) { return Fall(t, 1.0f); }});
    clips.push_back({"Dance", 2.0f, true, [](float t) { return Dance(t, 2.0f); }});
    return clips;
}

std::vector<Clip> EnemyClips(float sway) {
    return {{"Idle", 2.0f, true, [](float t) { return EnemyIdle(t, 2.0f); }},
            {"Walk", 1.0f, true, [sway](float t) { return Walk(t, 1.0f, sway); }}};
}

Matrix4x4 At(Vector3 p, Quaternion r = Quaternion::identity(), Vector3 s = Vector3::one()) { return Matrix4x4::TRS(p, r, s); }
} // namespace

// The index is not checked and must lie in 0..BoneCount - 1. A new bone needs an entry here, in
// Name and in BindOffset, which returns zero for a bone it does not list.
int Character::Parent(int bone) {
    static constexpr int parents[BoneCount] = {-1,       Hips,      Spine,     Chest,     Neck,      Chest,
                                               UpperArmR, LowerArmR, Chest,     UpperArmL, LowerArmL, Hips,
                                               UpperLegR, LowerLegR, Hips,      UpperLegL, LowerLegL};
    return parents[bone];
}

const char* Character::Name(int bone) {
    static constexpr const char* names[BoneCount] = {
        "Hips",      "Spine",     "Chest", "Neck",      "Head",      "UpperArmR", "LowerArmR", "HandR",    "UpperArmL",
        "LowerArmL", "HandL",     "UpperLegR", "LowerLegR", "FootR", "UpperLegL", "LowerLegL", "FootL"};
    return names[bone];
}

// Thigh and shin cover 92% of the leg; the other 8%, less the 0.04 hip drop, is the ankle height:
// 0.9 * 0.08 - 0.04 = 0.032 by default. Write repeats these four limb fractions, so change them in
// both places.
Vector3 Character::BindOffset(int bone) const {
    const float thigh = 0.47f * legLength, shin = 0.45f * legLength;
    const float upper = 0.46f * armLength, lower = 0.4f * armLength;
    switch (bone) {
    case Hips: return {0.0f, legLength, 0.0f};
    case Spine: return {0.0f, 0.1f * torso, 0.0f};
    case Chest: return {0.0f, 0.35f * torso, 0.0f};
    case Neck: return {0.0f, 0.5f * torso, 0.0f};
    case Head: return {0.0f, 0.08f, 0.0f};
    case UpperArmR: return {shoulder, 0.42f * torso, 0.0f};
    case UpperArmL: return {-shoulder, 0.42f * torso, 0.0f};
    case LowerArmR:
    case LowerArmL: return {0.0f, -upper, 0.0f};
    case HandR:
    case HandL: return {0.0f, -lower, 0.0f};
    case UpperLegR: return {hipWidth, -0.04f, 0.0f};
    case UpperLegL: return {-hipWidth, -0.04f, 0.0f};
    case LowerLegR:
    case LowerLegL: return {0.0f, -thigh, 0.0f};
    case FootR:
    case FootL: return {0.0f, -shin, 0.0f};
    default: return Vector3::zero();
    }
}

// Works outwards from the hips in one pass. A bone's offset is turned by its parent's world
// rotation only, so its own rotation moves its children but not itself.
void Character::Solve(const Pose& pose, std::array<Quaternion, BoneCount>& rotations,
                      std::array<Vector3, BoneCount>& positions) const {
    for (int b = 0; b < BoneCount; ++b) {
        const int parent = Parent(b);
        Vector3 offset = BindOffset(b);
        if (b == Hips) offset = offset + pose.hipsOffset;
        if (parent < 0) {
            rotations[b] = pose.rotation[b];
            positions[b] = offset;
        } else {
            rotations[b] = rotations[parent] * pose.rotation[b];
            positions[b] = positions[parent] + rotations[parent] * offset;
        }
    }
}

// Changes only the three right-arm rotations. Hips, spine and chest must be final by now, since
// turning them later carries the arm off its aim. Multiplying by the inverse of the chest's world
// rotation makes the wanted rotation local. `direction` and `normal` should be perpendicular, as
// Slash and Whirl pass them.
void Character::AimSwordArm(Pose& pose, Vector3 direction, Vector3 normal) const {
    std::array<Quaternion, BoneCount> rotations;
    std::array<Vector3, BoneCount> positions;
    Solve(pose, rotations, positions);
    // The arm's -y along `direction`, its +z along the plane normal; the hand turns the blade (its
    // +z) into line with the arm and the blade's flat (its +y) onto the plane.
    const Quaternion world = Quaternion::LookRotation(normal.normalized(), (direction * -1.0f).normalized());
    pose.rotation[UpperArmR] = Quaternion::Inverse(rotations[Chest]) * world;
    pose.rotation[LowerArmR] = Quaternion::identity();
    pose.rotation[HandR] = Quaternion::LookRotation(Vector3::down(), Vector3::forward());
}

void Character::Write(GltfWriter& writer) const {
    const int skinMaterial = writer.AddMaterial(name + "Skin", skin.data());
    const int bodyMaterial = writer.AddMaterial(name + "Body", body.data());
    const int accentMaterial = writer.AddMaterial(name + "Accent", accent.data());

    const int root = writer.AddNode(name, -1, Vector3::zero());
    std::array<int, BoneCount> nodes{};
    // Bone order ensures that the parent's node index is already stored. The nodes get no
    // rotation, so the bind pose consists of offsets alone.
    for (int b = 0; b < BoneCount; ++b) nodes[b] = writer.AddNode(Name(b), Parent(b) < 0 ? root : nodes[Parent(b)], BindOffset(b));
    const int bodyNode = writer.AddNode("Body", root, Vector3::zero());

    std::array<Quaternion, BoneCount> rotations;
    std::array<Vector3, BoneCount> at;
    Solve(Pose(), rotations, at);
    const float b = bulk, thigh = 0.47f * legLength, shin = 0.45f * legLength;
    const float upper = 0.46f * armLength, lower = 0.4f * armLength;
    const float armR = 0.055f * b, legR = 0.075f * b;
    MeshData mesh;
    // Moves a solid to its bind-pose place in model space and ties all of it to one bone, so body
    // parts move rigidly.
    auto add = [&mesh](Solid s, const Matrix4x4& m, int material, int bone) { mesh.Add(s.Transformed(m), material, bone); };
    add(Solid::Box({2.0f * hipWidth + 0.17f * b, 0.17f, 0.25f * b}), At(at[Hips] + Vector3(0, 0.03f, 0)), kAccent, Hips);
    add(Solid::Box({2.0f * hipWidth + 0.12f * b, 0.3f * torso, 0.22f * b}), At(at[Spine] + Vector3(0, 0.14f * torso, 0)), kBody, Spine);
    add(Solid::Box({2.0f * shoulder + 0.07f * b, 0.34f * torso, 0.27f * b}), At(at[Chest] + Vector3(0, 0.2f * torso, 0)), kBody, Chest);
    add(Solid::Prism(6, 0.055f * b, 0.05f * b, 0.1f), At(at[Neck] + Vector3(0, -0.03f, 0)), kSkin, Neck);
    add(Solid::Ball(5, 8, {head, head * 1.08f, head}), At(at[Head] + Vector3(0, head * 0.95f, 0)), kSkin, Head);
    // Eyes and nose show which way the figure faces.
    add(Solid::Box({0.035f, 0.035f, 0.03f}), At(at[Head] + Vector3(0.045f, head * 1.05f, head * 0.92f)), kAccent, Head);
    add(Solid::Box({0.036f, 0.034f, 0.031f}), At(at[Head] + Vector3(-0.045f, head * 1.05f, head * 0.92f)), kAccent, Head);
    switch (headgear) {
    case Headgear::Hair:
        add(Solid::Ball(4, 8, {head * 1.08f, head * 0.6f, head * 1.1f}), At(at[Head] + Vector3(0, head * 1.5f, -0.015f)), kAccent, Head);
        break;
    case Headgear::Helmet:
        add(Solid::Box({head * 2.25f, head * 0.9f, head * 2.2f}), At(at[Head] + Vector3(0, head * 1.65f, 0)), kAccent, Head);
        break;
    case Headgear::Horns:
        add(Solid::Prism(4, 0.045f, 0.004f, 0.2f), At(at[Head] + Vector3(0.09f, head * 1.6f, 0), Quaternion::AngleAxis(-25, Vector3::forward())), kAccent, Head);
        add(Solid::Prism(4, 0.046f, 0.005f, 0.21f), At(at[Head] + Vector3(-0.09f, head * 1.6f, 0), Quaternion::AngleAxis(25, Vector3::forward())), kAccent, Head);
        break;
    case Headgear::PointyHat:
        add(Solid::Prism(7, head * 1.15f, 0.006f, head * 2.6f), At(at[Head] + Vector3(0, head * 1.55f, 0)), kAccent, Head);
        break;
    }
    for (int side = 0; side < 2; ++side) {
        const int ua = side ? UpperArmL : UpperArmR, la = side ? LowerArmL : LowerArmR, hand = side ? HandL : HandR;
        const int ul = side ? UpperLegL : UpperLegR, ll = side ? LowerLegL : LowerLegR, foot = side ? FootL : FootR;
        const float tweak = side ? 0.002f : 0.0f; // the two sides never share a position exactly
        add(Solid::Prism(6, armR * 0.9f, armR + tweak, upper + 0.03f), At(at[ua] - Vector3(0, upper, 0)), kBody, ua);
        add(Solid::Prism(6, armR * 0.75f, armR * 0.82f + tweak, lower + 0.02f), At(at[la] - Vector3(0, lower, 0)), kSkin, la);
        add(Solid::Box({0.075f * b + tweak, 0.1f, 0.085f * b}), At(at[hand] - Vector3(0, 0.04f, 0)), kSkin, hand);
        add(Solid::Prism(6, legR * 0.85f, legR + tweak, thigh + 0.04f), At(at[ul] - Vector3(0, thigh, 0)), kBody, ul);
        add(Solid::Prism(6, legR * 0.65f, legR * 0.78f + tweak, shin + 0.03f), At(at[ll] - Vector3(0, shin, 0)), kBody, ll);
        // Cancels the bone's height and puts the centre at 0.04, half the box's height, so the
        // soles rest on y = 0 whatever the leg length.
        add(Solid::Box({0.11f * b + tweak, 0.08f, 0.24f}), At(at[foot] + Vector3(0, -at[foot].y + 0.04f, 0.05f)), kAccent, foot);
    }
    const int bodyMesh = writer.AddMesh(name + "Body", mesh, {skinMaterial, bodyMaterial, accentMaterial});
    // Joints are listed in Bone order, so the bone number given to `add` is also the index into
    // the skin.
    std::vector<int> joints(nodes.begin(), nodes.end());
    std::vector<Matrix4x4> inverseBinds;
    // Bind rotations are identity, so undoing a bone's translation is the whole inverse bind
    // matrix.
    for (int i = 0; i < BoneCount; ++i) inverseBinds.push_back(Matrix4x4::Translate(at[i]).inverse());
    writer.SetMesh(bodyNode, bodyMesh, writer.AddSkin(name + "Skin", joints, inverseBinds, nodes[Hips]));

    if (sword) {
        const float steel[4] = {0.85f, 0.88f, 0.95f, 1.0f}, gold[4] = {0.95f, 0.7f, 0.15f, 1.0f};
        const int steelMaterial = writer.AddMaterial("Steel", steel), goldMaterial = writer.AddMaterial("Gold", gold);
        const int swordNode = writer.AddNode("Sword", nodes[HandR], Vector3(0.0f, -0.07f, 0.0f));
        MeshData hilt;
        hilt.Add(Solid::Box({0.032f, 0.032f, 0.17f}), 0);
        hilt.Add(Solid::Box({0.17f, 0.034f, 0.045f}).Transformed(At({0, 0, 0.09f})), 0);
        writer.SetMesh(swordNode, writer.AddMesh("Sword", hilt, {goldMaterial}));
        // The blade object: its origin is the blade's centre, +z runs to the tip and +y, the flat's
        // normal, is the normal of the swing plane (the cut plane and the hit collider sit on it).
        const int bladeNode = writer.AddNode("Blade", swordNode, Vector3(0.0f, 0.0f, 0.11f + 0.42f));
        MeshData blade;
        // Centred on a node at 0.11 + 0.42, the blade runs from 0.11 to 0.95 along the sword's z.
        // It starts just inside the guard, which ends at 0.1125.
        blade.Add(Solid::Box({0.075f, 0.02f, 0.84f}), 0);
        writer.SetMesh(bladeNode, writer.AddMesh("Blade", blade, {steelMaterial}));
    }

    for (const auto& clip : clips) {
        std::vector<NodeTrack> tracks(BoneCount);
        // One key more than there are frame intervals, so both ends of the clip get one: 0.8 s
        // gives 24 + 1 = 25.
        const int keys = static_cast<int>(std::round(clip.length * kFps)) + 1;
        for (int k = 0; k < keys; ++k) {
            // Spreads the keys evenly so that the last falls on clip.length. This divides by keys
            // - 1, so a clip must be long enough to round to at least one interval.
            const float t = clip.length * static_cast<float>(k) / static_cast<float>(keys - 1);
            const Pose pose = clip.pose(t);
            for (int bone = 0; bone < BoneCount; ++bone) {
                tracks[bone].node = nodes[bone];
                tracks[bone].times.push_back(t);
                // glTF expects unit quaternions. As q and -q are the same rotation, the sign flip
                // below leaves the pose unchanged.
                Quaternion q = Quaternion::Normalize(pose.rotation[bone]);
                // Keep neighbouring keys in one hemisphere, so a blend takes the short way.
                if (!tracks[bone].rotations.empty() && Quaternion::Dot(tracks[bone].rotations.back(), q) < 0.0f)
                    q = Quaternion(-q.x, -q.y, -q.z, -q.w);
                tracks[bone].rotations.push_back(q);
                // An animated translation replaces the node's own, so the bind offset has to be
                // included. The other bones keep their node translations and only rotate.
                if (bone == Hips) tracks[bone].translations.push_back(BindOffset(Hips) + pose.hipsOffset);
            }
        }
        writer.AddAnimation(clip.name, tracks, clip.loop);
    }
}

std::vector<Character> Characters() {
    // Sized once, because the references below point into the vector and would dangle if it grew.
    std::vector<Character> all(4);
    Character& player = all[0];
    player.name = "Player";
    player.skin = {0.96f, 0.78f, 0.62f, 1.0f};
    player.body = {0.16f, 0.42f, 0.95f, 1.0f};
    player.accent = {0.98f, 0.98f, 0.98f, 1.0f};
    player.sword = true;

    Character& grunt = all[1];
    grunt.name = "Grunt";
    grunt.legLength = 0.8f, grunt.torso = 0.6f, grunt.shoulder = 0.25f, grunt.bulk = 1.35f, grunt.hipWidth = 0.11f;
    grunt.skin = {0.72f, 0.86f, 0.45f, 1.0f};
    grunt.body = {0.86f, 0.18f, 0.14f, 1.0f};
    grunt.accent = {0.3f, 0.3f, 0.32f, 1.0f};
    grunt.headgear = Character::Headgear::Helmet;

    Character& brute = all[2];
    brute.name = "Brute";
    brute.legLength = 1.0f, brute.torso = 0.8f, brute.shoulder = 0.34f, brute.armLength = 0.8f, brute.head = 0.15f;
    brute.bulk = 1.7f, brute.hipWidth = 0.14f;
    brute.skin = {0.55f, 0.45f, 0.7f, 1.0f};
    brute.body = {0.45f, 0.14f, 0.62f, 1.0f};
    brute.accent = {0.95f, 0.9f, 0.7f, 1.0f};
    brute.headgear = Character::Headgear::Horns;

    Character& runt = all[3];
    runt.name = "Runt";
    runt.legLength = 0.5f, runt.torso = 0.4f, runt.shoulder = 0.15f, runt.armLength = 0.45f, runt.head = 0.15f;
    runt.bulk = 0.85f, runt.hipWidth = 0.07f;
    runt.skin = {0.5f, 0.8f, 0.3f, 1.0f};
    runt.body = {0.95f, 0.6f, 0.1f, 1.0f};
    runt.accent = {0.2f, 0.55f, 0.2f, 1.0f};
    runt.headgear = Character::Headgear::PointyHat;

    // Set last: PlayerClips copies the character as it is now, and later changes to its fields
    // would not reach the copies inside the clips.
    player.clips = PlayerClips(player);
    grunt.clips = EnemyClips(3.0f);
    brute.clips = EnemyClips(7.0f);
    runt.clips = EnemyClips(2.0f);
    return all;
}

} // namespace content
