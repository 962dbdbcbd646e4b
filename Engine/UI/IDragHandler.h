#pragma once
#include "Engine/UI/PointerEventData.h"

namespace engine {

/// Implemented by components that take drag events from the event system (game thread).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// The pointer moved during a drag that began on this handler's object.
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
