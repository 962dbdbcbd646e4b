#pragma once
#include "Engine/Math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

/// A solid contact as one side of it sees it (Behaviour::OnCollisionEnter/Exit). The pointers are
/// valid during the callback.
struct Collision {
    /// The other side's collider.
    Collider* collider = nullptr;
    /// The other side's body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// A world point of the contact (for an exit: where they last touched).
    Vector3 point;
    /// Unit world normal at `point`, pointing from the other side toward this side.
    Vector3 normal;
    /// This side's linear velocity minus the other side's, m/s.
    Vector3 relativeVelocity;
};

} // namespace engine
