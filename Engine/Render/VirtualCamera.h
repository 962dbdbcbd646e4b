#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace engine {

class Runtime;

/// A camera rig that drives the main camera: each frame, after the behaviours' late updates (a
/// late-update phase handler), its object moves toward the follow target's position plus
/// `followOffset` (world space) and turns toward the look-at target's position plus `lookAtOffset`
/// (world space), each with its own damping, and the main camera (Camera::main(), else the first
/// enabled camera) takes its pose. With no target neither moves, so clearing both targets leaves
/// the camera where it is. Among several enabled rigs the one with the highest priority (the last
/// enabled among equals) drives.
/// The first frame a rig drives, it jumps to its goal without damping. Game thread.
class VirtualCamera final : public Behaviour {
    ENGINE_COMPONENT(VirtualCamera)
public:
    ~VirtualCamera() override;

    /// The transform followed, or null.
    Transform* follow() const noexcept { return _follow.get(); }
    /// Follows `target` (null: stops following; the rig stays where it is).
    void SetFollow(Transform* target) { _follow = target ? Handle<Transform>(target) : Handle<Transform>(); }
    /// The transform looked at, or null.
    Transform* lookAt() const noexcept { return _lookAt.get(); }
    /// Looks at `target` (null: keeps the current rotation).
    void SetLookAt(Transform* target) { _lookAt = target ? Handle<Transform>(target) : Handle<Transform>(); }

    /// World-space offset from the follow target to the camera (up and behind by default).
    Vector3 followOffset{0.0f, 7.0f, -7.0f};
    /// World-space offset from the look-at target to the point looked at (none by default), so
    /// that a rig can frame its target below the middle of the view by looking ahead of it.
    Vector3 lookAtOffset{0.0f, 0.0f, 0.0f};
    /// Time constant in seconds of the move toward the goal position (0: none; 0.15 by default).
    float positionDamping = 0.15f;
    /// Time constant in seconds of the turn toward the look-at target (0: none; 0.1 by default).
    float lookAtDamping = 0.1f;
    /// Among several rigs, the higher drives (0 by default).
    int priority = 0;

    /// Moves the rig one frame of `deltaSeconds` toward its goal and poses the main camera like
    /// it. The late-update handler calls it; tests may too.
    void Drive(float deltaSeconds);
    /// The enabled rig that drives the main camera of the current runtime now, or null.
    static VirtualCamera* live();

    void VisitFields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    Handle<Transform> _follow;
    Handle<Transform> _lookAt;
    Runtime* _runtime = nullptr; // where this rig is listed and its handler runs, null when not
    int _handler = 0;
    bool _snapped = false;
};

} // namespace engine
