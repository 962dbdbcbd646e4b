#pragma once
#include "Engine/UI/PointerEventData.h"

namespace engine {

/// Implemented by components that take begin-drag events from the event system (game thread).
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// A press on this handler's object moved past the drag threshold; a drag starts.
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
