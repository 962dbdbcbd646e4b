#pragma once
#include "Engine/Math/Vector2.h"

namespace engine {

/// What a pointer event tells its handler. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    /// The pointer's position now.
    Vector2 position;
    /// Where the pointer went down for the press this event belongs to.
    Vector2 pressPosition;
    /// The pointer's motion since the previous frame.
    Vector2 delta;
    /// The pointer button (0: primary).
    int button = 0;
    /// Whether a drag is under way (true from the begin-drag event to the end-drag event).
    bool dragging = false;
};

} // namespace engine
