#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Rect.h"

namespace engine {

/// A visible UI element: the rectangle of its object's RectTransform, inside a Canvas. With
/// `raycastTarget` on, it catches the pointer: the event system sends pointer events to the
/// topmost such graphic under the pointer (and from there up to the nearest handler). A graphic
/// without a RectTransform or outside any canvas is never hit.
class Graphic : public Behaviour {
    ENGINE_COMPONENT(Graphic)
public:
    void VisitFields(FieldVisitor& visitor) override;

    /// Tint of the graphic (default opaque white); its alpha times the effective opacity of the
    /// canvas groups above (CanvasGroup::EffectiveAlpha) is the opacity it is drawn with.
    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& value) { _color = value; }

    /// Whether the graphic catches the pointer (default true); off, rays pass through it.
    bool raycastTarget() const noexcept { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    /// The rectangle transform of this object, or null.
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    /// The nearest canvas at or above this object, or null.
    Canvas* canvas() const;
    /// The graphic's rectangle on the screen; empty without a rectangle transform.
    Rect screenRect() const;

    /// Whether this graphic catches the pointer at `screenPoint`: active, enabled, a raycast
    /// target under an active canvas, not under a canvas group that lets rays through, and
    /// containing the point.
    bool Raycast(Vector2 screenPoint) const;

private:
    Color _color = Color::white();
    bool _raycastTarget = true;
};

} // namespace engine
