#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"

namespace engine {

/// UI layout of a scene object: anchors, pivot, anchored position and size, in canvas pixels.
/// It sits beside the object's Transform.
class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    void VisitFields(FieldVisitor& visitor) override;

    /// Anchor corners relative to the parent rectangle (0..1).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// Pivot relative to this rectangle (0..1).
    Vector2 pivot{0.5f, 0.5f};
    /// Position of the pivot relative to the anchors (pixels).
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// Size relative to the distance between the anchors (pixels).
    Vector2 sizeDelta{100.0f, 100.0f};
};

} // namespace engine
