#pragma once
#include "Engine/UI/PointerEventData.h"

namespace engine {

/// Implemented by components that take pointer clicks from the event system (game thread).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// A press and release over the same handler without a drag in between.
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace engine
