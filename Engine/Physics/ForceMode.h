#pragma once

namespace engine {

/// How Rigidbody::AddForce, AddTorque and AddExplosionForce apply their amount.
enum class ForceMode {
    Force,          ///< continuous force (newtons, or newton metres), integrated over the next step; mass counts
    Acceleration,   ///< continuous acceleration (m/s², or rad/s²) over the next step; mass does not count
    Impulse,        ///< instant change of momentum (N·s); mass counts
    VelocityChange, ///< instant change of velocity (m/s, or rad/s); mass does not count
};

} // namespace engine
