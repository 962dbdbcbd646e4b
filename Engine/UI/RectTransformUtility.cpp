/*
 * Computes screen rectangles by recursing up the parents to a canvas or to a parent without a
 * rectangle transform, then laying out each level inside the one above.
 */
#include "Engine/UI/RectTransformUtility.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"

namespace engine {

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
    const SceneObject& object = rect.sceneObject();
    if (object.GetComponent<Canvas>()) return Canvas::ScreenRect();
    const RectTransform* parent = object.parent() ? object.parent()->GetComponent<RectTransform>() : nullptr;
    const Rect area = parent ? ScreenRect(*parent) : Canvas::ScreenRect();

    const Vector2 anchorMin = area.min() + Vector2::Scale(rect.anchorMin, area.size());
    const Vector2 anchorMax = area.min() + Vector2::Scale(rect.anchorMax, area.size());
    // In a 200-wide area at x 0, with anchors 0 and 1, pivot 0.5, anchoredPosition 0 and sizeDelta
    // -20, the width is 180, the pivot sits at 100 and the corner at 10.
    const Vector2 size = anchorMax - anchorMin + rect.sizeDelta;
    const Vector2 pivot = anchorMin + Vector2::Scale(anchorMax - anchorMin, rect.pivot) + rect.anchoredPosition;
    const Vector2 corner = pivot - Vector2::Scale(size, rect.pivot);
    return Rect(corner.x, corner.y, size.x, size.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    return ScreenRect(rect).Contains(screenPoint);
}

} // namespace engine
