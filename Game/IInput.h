#pragma once
#include "Engine/Math/Vector2.h"

namespace Vortane {

/// The source of the player's steering direction. Game thread.
class IInput {
public:
    virtual ~IInput() = default;
    /// A unit vector in the UI's pointer coordinates while a drag is under way, zero otherwise.
    virtual engine::Vector2 GetAxis() const = 0;
};

} // namespace Vortane
