#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/PointerEventData.h"

namespace engine {

/// Turns the primary pointer (engine::Input, button 0; the mouse on the desktop, the finger on a
/// phone) into UI events, once per frame in the early update, so that every regular update of the
/// frame already sees their effects.
///
/// A press goes to the topmost graphic under the pointer that is a raycast target (the canvas
/// with the higher sorting order first, then the later one in hierarchy order); from that graphic
/// the event travels up to the nearest object with a handler of its kind. Once the pointer has
/// moved `pixelDragThreshold` pixels from where it went down, the drag target gets a begin-drag
/// event, then a drag event in each frame in which the pointer moves, and an end-drag event on
/// release. A release over the same click handler as the press, without a drag in between, is a
/// click. Only the first enabled event system acts; the others stay idle. Game thread.
class EventSystem final : public Behaviour {
    ENGINE_COMPONENT(EventSystem)
public:
    void VisitFields(FieldVisitor& visitor) override;

    /// The event system that acts now (the first one enabled), or null.
    static EventSystem* current();

    /// Distance in pixels the pointer must move from its press position before a drag begins.
    float pixelDragThreshold() const noexcept { return _pixelDragThreshold; }
    void SetPixelDragThreshold(float pixels) { _pixelDragThreshold = pixels; }

    /// The topmost raycast-target graphic at `screenPoint` over the loaded scenes, or null.
    static Graphic* RaycastTopmost(Vector2 screenPoint);

    void OnEnable() override;
    void OnDisable() override;
    void EarlyUpdate() override;

private:
    void Press(Vector2 position);
    void Move(Vector2 position, Vector2 delta);
    void Release(Vector2 position);
    void EndDrag(Vector2 position);
    PointerEventData EventAt(Vector2 position, Vector2 delta) const;

    float _pixelDragThreshold = 10.0f;
    bool _pressed = false;
    bool _dragging = false;
    bool _eligibleForClick = false;
    Vector2 _pressPosition;
    Vector2 _lastPosition;
    bool _hasLastPosition = false;
    Handle<SceneObject> _clickTarget;
    Handle<SceneObject> _dragTarget;
};

} // namespace engine
