#pragma once
#include "Engine/Core/RectTransform.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Rect.h"

namespace engine {

/// Screen geometry of rectangle transforms. Layout is axis-aligned: rotation and scale of the
/// objects are not taken into account.
struct RectTransformUtility {
    /// The rectangle of `rect` on the screen, laid out from its anchors, pivot, anchored position
    /// and size inside its parent's rectangle. An object with a Canvas, or whose parent has no
    /// rectangle transform, lays out inside the screen.
    static Rect ScreenRect(const RectTransform& rect);
    /// Whether `screenPoint` lies inside the screen rectangle of `rect`.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

} // namespace engine
