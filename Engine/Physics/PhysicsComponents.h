#pragma once

namespace engine {

/// The physics components, registered for loading from templates by type name.
struct PhysicsComponents {
    /// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
    /// CharacterController and the two contact-stream triggers. Start-up; calling again does no harm.
    static void Register();
};

} // namespace engine
