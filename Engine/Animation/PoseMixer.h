#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace engine {

class AnimationClip;
class CanvasGroup;
class SceneObject;
class Transform;

/// Blends sampled clips into the transforms and canvas groups under one animated object.
/// A frame goes: Begin(), then AddClip() for each contribution in the base layer and
/// AddOverrideClip() for a timeline's animation on top, then Apply(). Per target, the base
/// layer's weighted mean (the remainder of a total weight below 1 going to the pose the target
/// had when first bound) is written; an override layer of total weight w then blends toward its
/// own mean by min(w, 1). A target no contribution touches this frame is left alone.
/// Owned by an AnimationPlayer. Game thread.
class PoseMixer {
public:
    /// A mixer for the objects under `root`.
    explicit PoseMixer(SceneObject& root);
    ~PoseMixer();

    /// Starts a frame: clears every accumulated contribution.
    void Begin();
    /// Adds `clip` (null is ignored) sampled at `time` (seconds: wrapped into the clip when it
    /// loops, else clamped to it) with `weight` to the base layer. Weights of 0 or less are ignored.
    void AddClip(const std::shared_ptr<AnimationClip>& clip, float time, float weight);
    /// As AddClip, into the override layer (a timeline's animation track).
    void AddOverrideClip(const std::shared_ptr<AnimationClip>& clip, float time, float weight);
    /// Writes the blended poses and opacities.
    void Apply();
    /// Forgets every resolved binding (after the hierarchy under the root changed).
    void Rebind();

private:
    struct Slot;
    struct ClipBinding;
    const ClipBinding& BindingOf(const std::shared_ptr<AnimationClip>& clip);
    int SlotOf(Transform* transform, CanvasGroup* group);
    void Add(const std::shared_ptr<AnimationClip>& clip, float time, float weight, int layer);

    SceneObject* _root;
    std::vector<Slot> _slots;
    std::unordered_map<const AnimationClip*, ClipBinding> _bindings;
    std::unordered_map<const void*, int> _slotOfTarget;
    std::vector<int> _touched;
};

} // namespace engine
