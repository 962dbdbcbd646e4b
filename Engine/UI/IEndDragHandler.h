#pragma once
#include "Engine/UI/PointerEventData.h"

namespace engine {

/// Implemented by components that take end-drag events from the event system (game thread).
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// The pointer was released (or the event system went away) during a drag that began here.
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
