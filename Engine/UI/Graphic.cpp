/*
 * Hands the graphic's settings to visitors and answers hit tests. Canvas, canvas groups and
 * rectangle are looked up on each call, so a reparented object needs no refresh here.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransformUtility.h"

namespace engine {

void Graphic::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "color", _color);
    Field(visitor, "raycastTarget", _raycastTarget);
}

Canvas* Graphic::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

Rect Graphic::screenRect() const {
    const RectTransform* rect = rectTransform();
    return rect ? RectTransformUtility::ScreenRect(*rect) : Rect();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!_raycastTarget || !isActiveAndEnabled() || IsDestroyRequested()) return false;
    const Canvas* owner = canvas();
    if (!owner || !owner->isActiveAndEnabled()) return false;
    if (!CanvasGroup::EffectiveBlocksRaycasts(sceneObject())) return false;
    const RectTransform* rect = rectTransform();
    // The null check must come first, because the utility takes a reference; the test comes last
    // since it may lay out the whole parent chain.
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint);
}

} // namespace engine
