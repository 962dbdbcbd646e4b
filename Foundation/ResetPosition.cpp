/*
 * Records the object's world position at start and, on each update, moves it back there once its
 * straight-line distance from that point reaches the limit.
 */
#include "Foundation/ResetPosition.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Transform.h"

namespace Vortane {

void ResetPosition::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "distanceToReset", distanceToReset); }

void ResetPosition::Start() { startPosition = transform().position(); }

void ResetPosition::Update() {
    if (engine::Vector3::Distance(startPosition, transform().position()) >= distanceToReset)
        transform().SetPosition(startPosition);
}

} // namespace Vortane
