#pragma once
#include "Engine/Core/Component.h"

namespace engine {

class SceneObject;

/// Opacity and input flags of a UI subtree: every graphic at or below this object is drawn with
/// the product of the opacities of the groups above it and takes the pointer only while every
/// one of those groups lets it. A group with `ignoreParentGroups` ends the walk up: the groups
/// above it have no say. A disabled or inactive group counts as absent. Game thread.
class CanvasGroup final : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup)
public:
    void VisitFields(FieldVisitor& visitor) override;

    /// Opacity of the subtree, 0 (invisible) to 1 (opaque).
    float alpha() const noexcept { return _alpha; }
    /// Sets the opacity, clamped to [0, 1] (NaN gives 0).
    void SetAlpha(float value);
    /// Whether the subtree's pointer handlers take clicks and drags (default true).
    bool interactable() const noexcept { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    /// Whether the subtree's graphics catch pointer rays (default true); off, rays pass through.
    bool blocksRaycasts() const noexcept { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    /// Whether the groups above this one are ignored (default false).
    bool ignoreParentGroups() const noexcept { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    /// The opacity `object` is drawn with: the product of the alphas of the live groups at or
    /// above it, up to and including the first that ignores its parents; 1 without groups.
    static float EffectiveAlpha(const SceneObject& object);
    /// Whether every live group at or above `object` (up to the first that ignores its parents)
    /// blocks raycasts; true without groups.
    static bool EffectiveBlocksRaycasts(const SceneObject& object);
    /// Whether every live group at or above `object` (same walk) is interactable; true without groups.
    static bool EffectiveInteractable(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
