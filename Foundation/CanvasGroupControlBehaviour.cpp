/*
 * Passes a fade clip's four values to a visitor under string names, which do not change when a C++
 * member is renamed.
 */
#include "Foundation/CanvasGroupControlBehaviour.h"

#include "Engine/Core/FieldVisitor.h"

namespace Vortane {

void CanvasGroupControlBehaviour::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "alpha", alpha);
    engine::Field(visitor, "interactable", interactable);
    engine::Field(visitor, "blocksRaycasts", blocksRaycasts);
    engine::Field(visitor, "ignoreParentGroups", ignoreParentGroups);
}

} // namespace Vortane
