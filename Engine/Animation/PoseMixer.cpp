/*
 * Accumulates weighted clip samples per target and writes one blended result per frame. The first
 * use of a clip resolves its paths into slot indices; a slot holds the target, its rest pose and
 * two accumulators, base and override. Adding a clip wraps its time, samples its tracks and sums
 * them into the slots, listing each slot once in _touched. Apply visits just the listed slots and
 * Begin resets those same slots, so Begin must precede a frame's contributions and Apply must
 * follow them.
 */
#include "Engine/Animation/PoseMixer.h"

#include <cmath>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/CanvasGroup.h"

namespace engine {

// Transform slots leave group empty and canvas group slots leave transform empty; Apply tells them
// apart by which handle resolves.
struct PoseMixer::Slot {
    struct Layer {
        Vector3 position;
        // Starts at all zeros, not identity, because it is a running sum; an identity start would
        // pull each blend toward no rotation.
        Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale;
        float alpha = 0.0f;
        // Weights are counted per channel, since a clip may key rotation but not scale, and each
        // channel needs its own total.
        float positionWeight = 0.0f, rotationWeight = 0.0f, scaleWeight = 0.0f, alphaWeight = 0.0f;
    };
    Handle<Transform> transform;
    Handle<CanvasGroup> group;
    // Captured when the slot is made and reused by later clips, so base weights below 1 fade
    // toward this pose rather than toward last frame's blend.
    Vector3 restPosition;
    Quaternion restRotation = Quaternion::identity();
    Vector3 restScale = Vector3::one();
    float restAlpha = 1.0f;
    Layer layers[2];
    bool touched = false;
};

struct PoseMixer::ClipBinding {
    // Lets BindingOf notice that the clip at this address was freed and another took its place.
    std::weak_ptr<AnimationClip> clip;
    std::vector<int> bones;  // slot per BoneCurves entry, -1 when the path is not found
    std::vector<int> groups; // slot per CanvasGroupAlphaCurve entry
};

namespace {

Transform* FindPath(SceneObject& root, const std::string& path) {
    if (path.empty()) return &root.transform();
    return root.transform().Find(path);
}

void AddRotation(Quaternion& sum, Quaternion q, float w) {
    // Keep every contribution on the same hemisphere as the sum, so that blends take the short way.
    if (Quaternion::Dot(sum, q) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    sum.x += q.x * w;
    sum.y += q.y * w;
    sum.z += q.z * w;
    sum.w += q.w * w;
}

// Normalising removes the total weight too, so callers need not divide by it; rotations that
// cancel out give identity instead of a division by zero.
Quaternion Mean(Quaternion sum) {
    const float len = std::sqrt(Quaternion::Dot(sum, sum));
    return len > 1e-12f ? Quaternion{sum.x / len, sum.y / len, sum.z / len, sum.w / len} : Quaternion::identity();
}

// With length 2 and looping, 5 gives 1, -0.5 gives 1.5 and 4 gives 2; without looping, 5 gives 2.
float Wrap(const AnimationClip& clip, float time) {
    const float len = clip.length;
    if (len <= 0.0f) return 0.0f;
    if (clip.loop) {
        float t = std::fmod(time, len);
        if (t < 0.0f) t += len;
        // The end of a pass shows the last frame, not the first.
        if (t == 0.0f && time > 0.0f) t = len;
        return t;
    }
    return time < 0.0f ? 0.0f : (time > len ? len : time);
}

} // namespace

PoseMixer::PoseMixer(SceneObject& root) : _root(&root) {}
// Defined here because Slot and ClipBinding are incomplete types in the header.
PoseMixer::~PoseMixer() = default;

void PoseMixer::Begin() {
    for (int i : _touched) {
        Slot& slot = _slots[i];
        slot.touched = false;
        slot.layers[0] = Slot::Layer{};
        slot.layers[1] = Slot::Layer{};
    }
    _touched.clear();
}

// Slots go too, so the next use of a clip takes the target's current pose as its rest pose;
// contributions already added this frame are dropped.
void PoseMixer::Rebind() {
    _bindings.clear();
    _slots.clear();
    _slotOfTarget.clear();
    _touched.clear();
}

int PoseMixer::SlotOf(Transform* transform, CanvasGroup* group) {
    const void* target = transform ? static_cast<const void*>(transform) : static_cast<const void*>(group);
    if (auto it = _slotOfTarget.find(target); it != _slotOfTarget.end()) return it->second;
    Slot slot;
    if (transform) {
        slot.transform = transform;
        slot.restPosition = transform->localPosition();
        slot.restRotation = transform->localRotation();
        slot.restScale = transform->localScale();
    } else {
        slot.group = group;
        slot.restAlpha = group->alpha();
    }
    _slots.push_back(slot);
    const int index = static_cast<int>(_slots.size()) - 1;
    _slotOfTarget.emplace(target, index);
    return index;
}

const PoseMixer::ClipBinding& PoseMixer::BindingOf(const std::shared_ptr<AnimationClip>& clip) {
    auto it = _bindings.find(clip.get());
    if (it != _bindings.end() && it->second.clip.lock() == clip) return it->second;
    ClipBinding binding;
    binding.clip = clip;
    for (const auto& bone : clip->bones) {
        Transform* target = FindPath(*_root, bone.path);
        binding.bones.push_back(target ? SlotOf(target, nullptr) : -1);
    }
    for (const auto& curve : clip->canvasGroups) {
        Transform* at = FindPath(*_root, curve.path);
        CanvasGroup* group = at ? at->sceneObject().GetComponent<CanvasGroup>() : nullptr;
        binding.groups.push_back(group ? SlotOf(nullptr, group) : -1);
    }
    return _bindings[clip.get()] = std::move(binding);
}

void PoseMixer::AddClip(const std::shared_ptr<AnimationClip>& clip, float time, float weight) { Add(clip, time, weight, 0); }

void PoseMixer::AddOverrideClip(const std::shared_ptr<AnimationClip>& clip, float time, float weight) {
    Add(clip, time, weight, 1);
}

void PoseMixer::Add(const std::shared_ptr<AnimationClip>& clip, float time, float weight, int layer) {
    // Written as a negated test so that a NaN weight is rejected too.
    if (!clip || !(weight > 0.0f)) return;
    // Must come before any slot is touched: binding can append to _slots and move them, which
    // would invalidate the Layer references taken below.
    const ClipBinding& binding = BindingOf(clip);
    const float t = Wrap(*clip, time);
    auto touch = [this](int index) -> Slot::Layer* {
        Slot& slot = _slots[index];
        if (!slot.touched) {
            slot.touched = true;
            _touched.push_back(index);
        }
        return slot.layers;
    };
    for (std::size_t i = 0; i < clip->bones.size(); ++i) {
        const int index = binding.bones[i];
        if (index < 0) continue;
        const BoneCurves& curves = clip->bones[i];
        Slot::Layer& acc = touch(index)[layer];
        if (!curves.translation.empty()) {
            acc.position += curves.translation.Sample(t) * weight;
            acc.positionWeight += weight;
        }
        if (!curves.rotation.empty()) {
            AddRotation(acc.rotation, curves.rotation.Sample(t), weight);
            acc.rotationWeight += weight;
        }
        if (!curves.scale.empty()) {
            acc.scale += curves.scale.Sample(t) * weight;
            acc.scaleWeight += weight;
        }
    }
    for (std::size_t i = 0; i < clip->canvasGroups.size(); ++i) {
        const int index = binding.groups[i];
        if (index < 0) continue;
        Slot::Layer& acc = touch(index)[layer];
        acc.alpha += clip->canvasGroups[i].alpha.Evaluate(t) * weight;
        acc.alphaWeight += weight;
    }
}

void PoseMixer::Apply() {
    for (int index : _touched) {
        Slot& slot = _slots[index];
        const Slot::Layer& base = slot.layers[0];
        const Slot::Layer& over = slot.layers[1];
        if (Transform* transform = slot.transform.get()) {
            // Base layer: the weighted mean, the weight left below 1 going to the rest pose.
            Vector3 position = transform->localPosition();
            Quaternion rotation = transform->localRotation();
            Vector3 scale = transform->localScale();
            // At weight 0.25 a quarter comes from the clips and 0.75 from the rest pose; two clips
            // at 0.75 each have their sum divided by 1.5. At 0 the current value stays.
            if (base.positionWeight > 0.0f)
                position = base.positionWeight >= 1.0f ? base.position / base.positionWeight
                                                       : base.position + slot.restPosition * (1.0f - base.positionWeight);
            if (base.rotationWeight > 0.0f) {
                Quaternion sum = base.rotation;
                // The rest rotation is added last so that it is flipped, if needed, to the
                // hemisphere of the clips' sum.
                if (base.rotationWeight < 1.0f) AddRotation(sum, slot.restRotation, 1.0f - base.rotationWeight);
                rotation = Mean(sum);
            }
            if (base.scaleWeight > 0.0f)
                scale = base.scaleWeight >= 1.0f ? base.scale / base.scaleWeight
                                                 : base.scale + slot.restScale * (1.0f - base.scaleWeight);
            // Override layer: toward its own mean by its total weight.
            if (over.positionWeight > 0.0f)
                position = Vector3::Lerp(position, over.position / over.positionWeight, over.positionWeight);
            if (over.rotationWeight > 0.0f)
                rotation = Quaternion::Slerp(rotation, Mean(over.rotation), over.rotationWeight);
            if (over.scaleWeight > 0.0f) scale = Vector3::Lerp(scale, over.scale / over.scaleWeight, over.scaleWeight);
            transform->SetLocalPosition(position);
            transform->SetLocalRotation(rotation);
            transform->SetLocalScale(scale);
        } else if (CanvasGroup* group = slot.group.get()) {
            float alpha = group->alpha();
            if (base.alphaWeight > 0.0f)
                alpha = base.alphaWeight >= 1.0f ? base.alpha / base.alphaWeight
                                                 : base.alpha + slot.restAlpha * (1.0f - base.alphaWeight);
            if (over.alphaWeight > 0.0f) {
                // Capped so that a total weight above 1 lands on the override mean, not past it. A
                // mean of 1 over a base of 0.2 at weight 0.5 gives 0.6.
                const float w = over.alphaWeight > 1.0f ? 1.0f : over.alphaWeight;
                alpha += (over.alpha / over.alphaWeight - alpha) * w;
            }
            group->SetAlpha(alpha);
        }
    }
}

} // namespace engine
