/*
 * Works out the opacity and input flags that canvas groups give an object. The Effective functions
 * share one walk up the parents, WalkGroups, and each passes a visitor that takes in a group's
 * value and says whether to go on. Results are not cached, so a changed group counts from the next
 * query.
 */
#include "Engine/UI/CanvasGroup.h"

#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"

namespace engine {
namespace {

// Calls `visit` with each live group at or above `object`, nearest first, until it answers
// false or a group that ignores its parents has been visited.
template <class F>
void WalkGroups(const SceneObject& object, F&& visit) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            // A skipped group cannot end the walk either, even with `ignoreParentGroups` set.
            if (!group->isActiveAndEnabled()) continue;
            if (!visit(*group)) return;
            stop = stop || group->ignoreParentGroups();
        }
        // Tested after the inner loop, so other groups on the same object still count.
        if (stop) return;
    }
}

} // namespace

void CanvasGroup::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "alpha", _alpha);
    Field(visitor, "interactable", _interactable);
    Field(visitor, "blocksRaycasts", _blocksRaycasts);
    Field(visitor, "ignoreParentGroups", _ignoreParentGroups);
    // Field is handed the member itself, so a value it stores still has to be clamped.
    SetAlpha(_alpha);
}

void CanvasGroup::SetAlpha(float value) {
    if (std::isnan(value)) value = 0.0f;
    _alpha = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& group) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject& object) {
    bool blocks = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts();
        // The first group that says no settles the answer and ends the walk.
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject& object) {
    bool interactable = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        interactable = group.interactable();
        return interactable;
    });
    return interactable;
}

} // namespace engine
