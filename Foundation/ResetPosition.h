#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"

namespace Vortane {

/// Puts its object back at the world position it started from once it has moved
/// `distanceToReset` world units or more away. Only the position is reset.
class ResetPosition : public engine::Behaviour {
    ENGINE_COMPONENT(ResetPosition)
public:
    /// Distance (world units) at which the object is put back.
    float distanceToReset = 5.0f;

    void VisitFields(engine::FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;

private:
    engine::Vector3 startPosition;
};

} // namespace Vortane
