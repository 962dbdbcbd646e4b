/*
 * Turns the pointer and mouse button 0 into click and drag calls on UI handlers. EarlyUpdate
 * passes the pointer through Press, Move and Release: Press casts a ray and stores a click target
 * and a drag target, Move begins and continues the drag, and Release ends it or sends the click.
 * Targets are held as handles and resolved again when used, because a handler may destroy objects
 * or disable this system in the middle of an event.
 */
#include "Engine/UI/EventSystem.h"

#include <algorithm>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/IBeginDragHandler.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/IEndDragHandler.h"
#include "Engine/UI/IPointerClickHandler.h"

namespace engine {
namespace {

// Enabled event systems, oldest first; the first one acts.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

bool Receives(const Component& component) {
    if (component.IsDestroyRequested()) return false;
    // Only a Behaviour has an enabled state; for other components the activity of their object
    // decides.
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&component)) return behaviour->isActiveAndEnabled();
    return component.sceneObject().activeInHierarchy();
}

// The handler interfaces are not components themselves, so the test casts across to the Component
// side of the same object.
template <class H>
bool HasHandler(const SceneObject& object) {
    for (H* handler : object.GetComponents<H>())
        if (Receives(*dynamic_cast<Component*>(handler))) return true;
    return false;
}

// The nearest object at or above `object` with a live handler of kind H, or null.
template <class H>
SceneObject* HandlerAbove(SceneObject* object) {
    // Going up lets a press on a label reach the button that contains it.
    for (SceneObject* o = object; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every live handler of kind H on `target`; a handler may destroy or deactivate anything.
template <class H, class F>
void Send(const Handle<SceneObject>& target, F&& call) {
    SceneObject* object = target.get();
    if (!object) return;
    // Collects handles before calling anything, so handlers that add or remove components do not
    // disturb the loop; each one is resolved and tested again just before its call.
    std::vector<Handle<Component>> handlers;
    for (H* handler : object->GetComponents<H>()) handlers.emplace_back(dynamic_cast<Component*>(handler));
    for (auto& handle : handlers) {
        Component* component = handle.get();
        if (component && Receives(*component)) call(*dynamic_cast<H*>(component));
    }
}

} // namespace

void EventSystem::VisitFields(FieldVisitor& visitor) { Field(visitor, "pixelDragThreshold", _pixelDragThreshold); }

EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().front(); }

void EventSystem::OnEnable() { Enabled().push_back(this); }

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
    // Must come before the resets, while `_dragTarget` still names the object that is owed its
    // OnEndDrag.
    if (_dragging) EndDrag(_lastPosition);
    _pressed = _dragging = _eligibleForClick = _hasLastPosition = false;
    _clickTarget.Reset();
    _dragTarget.Reset();
}

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) {
    Runtime& runtime = Runtime::Current();
    Graphic* best = nullptr;
    int bestOrder = 0;
    // Depth-first order is draw order, so among equals the later graphic is on top.
    for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()}) {
        for (Graphic* graphic : scene->FindObjectsOfType<Graphic>()) {
            if (!graphic->Raycast(screenPoint)) continue;
            // Relies on Raycast answering false for a graphic without a canvas.
            const int order = graphic->canvas()->sortingOrder();
            // With orders 0, 5, 5, 3 in draw order, the second 5 wins. On equal orders the
            // persistent scene, searched last, beats the active one.
            if (!best || order >= bestOrder) {
                best = graphic;
                bestOrder = order;
            }
        }
    }
    return best;
}

PointerEventData EventSystem::EventAt(Vector2 position, Vector2 delta) const {
    PointerEventData data;
    data.position = position;
    data.pressPosition = _pressPosition;
    data.delta = delta;
    data.button = 0;
    data.dragging = _dragging;
    return data;
}

void EventSystem::EarlyUpdate() {
    if (current() != this) return;
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position(mouse.x, mouse.y);
    // Without an earlier position the delta is zero, so the first frame after enabling reports no
    // jump.
    const Vector2 delta = _hasLastPosition ? position - _lastPosition : Vector2::zero();
    _lastPosition = position;
    _hasLastPosition = true;

    // The order lets a press and a release seen in the same frame still pass through all three
    // steps.
    if (Input::GetMouseButtonDown(0)) Press(position);
    if (_pressed) Move(position, delta);
    if (_pressed && !Input::GetMouseButton(0)) Release(position);
}

void EventSystem::Press(Vector2 position) {
    if (_dragging) EndDrag(position); // a press whose release this system never saw
    _pressed = true;
    _dragging = false;
    _eligibleForClick = true;
    _pressPosition = position;
    Graphic* hit = RaycastTopmost(position);
    SceneObject* over = hit ? &hit->sceneObject() : nullptr;
    // A graphic under a group that is not interactable still catches the ray, but nothing gets it.
    if (over && !CanvasGroup::EffectiveInteractable(*over)) over = nullptr;
    // The two targets are looked up separately and may differ: a button inside a draggable panel
    // takes the click while the panel takes the drag.
    _clickTarget = HandlerAbove<IPointerClickHandler>(over);
    _dragTarget = HandlerAbove<IDragHandler>(over);
}

void EventSystem::Move(Vector2 position, Vector2 delta) {
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and starts the drag.
    if (!_dragging && _dragTarget &&
        (position - _pressPosition).sqrMagnitude() >= _pixelDragThreshold * _pixelDragThreshold) {
        _dragging = true;
        // Once a drag has begun this press can no longer click, even if the pointer returns to
        // where it started.
        _eligibleForClick = false;
        const auto data = EventAt(position, delta);
        Send<IBeginDragHandler>(_dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // Tested anew because OnBeginDrag may disable this system, which ends the drag. Otherwise
    // OnDrag can follow in the same frame.
    if (_dragging && delta.sqrMagnitude() > 0.0f) {
        const auto data = EventAt(position, delta);
        Send<IDragHandler>(_dragTarget, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Release(Vector2 position) {
    if (_dragging) EndDrag(position);
    if (_eligibleForClick && _clickTarget) {
        Graphic* hit = RaycastTopmost(position);
        SceneObject* over = hit ? &hit->sceneObject() : nullptr;
        // Checked again here, as the group may have changed since the press.
        if (over && !CanvasGroup::EffectiveInteractable(*over)) over = nullptr;
        SceneObject* under = HandlerAbove<IPointerClickHandler>(over);
        // Compares handler objects and not graphics, so pressing a button's icon and releasing on
        // its label still clicks.
        if (under && under == _clickTarget.get()) {
            const auto data = EventAt(position, Vector2::zero());
            Send<IPointerClickHandler>(_clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    _pressed = false;
    _eligibleForClick = false;
    _clickTarget.Reset();
    _dragTarget.Reset();
}

void EventSystem::EndDrag(Vector2 position) {
    // Built before the flag is cleared, so OnEndDrag sees `dragging` as true.
    const auto data = EventAt(position, Vector2::zero());
    // Cleared before the call, so a handler that disables this system does not end the drag a
    // second time; the copied target is unaffected by the reset in OnDisable.
    _dragging = false;
    auto target = _dragTarget;
    Send<IEndDragHandler>(target, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

} // namespace engine
