#pragma once
#include "Engine/Timeline/PlayableBehaviour.h"

namespace engine {
class FieldVisitor;
}

namespace Vortane {

/// The values one clip of a canvas-group fade track gives its group. Serialisable.
class CanvasGroupControlBehaviour : public engine::PlayableBehaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Authored fields "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vortane
