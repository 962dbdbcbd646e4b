#pragma once
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/detail/ShapeDescription.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct ColliderSlot;
} // namespace detail

/// Base of the shapes that take part in physics. A collider belongs to the nearest Rigidbody on
/// its object or an ancestor (moving with it), or is static when there is none. It counts only
/// while it is enabled and its object is active in the hierarchy. Sizes are in the object's local
/// units and follow its world scale. Game thread.
class Collider : public Component {
public:
    ~Collider() override;

    /// Whether the collider takes part in physics (default true).
    bool enabled() const noexcept { return _enabled; }
    /// Enables or disables it; a disabled collider is neither hit nor reports contacts.
    void SetEnabled(bool enabled);
    /// Whether it is a trigger: it reports contacts and blocks nothing (default false).
    bool isTrigger() const noexcept { return _isTrigger; }
    /// Makes it a trigger or a solid collider (taken up at the next physics step).
    void SetIsTrigger(bool isTrigger);
    /// The body it moves with, or null (static collider).
    Rigidbody* attachedRigidbody() const;
    /// World-space axis-aligned box around the collider as its transform stands now.
    Bounds bounds() const;
    /// The point of the collider nearest to `position` (world), as its transform stands now;
    /// `position` itself when it lies inside. A non-convex mesh answers its nearest surface point.
    Vector3 ClosestPoint(const Vector3& position) const;

    void VisitFields(FieldVisitor& visitor) override;

    /// The geometry in the object's unscaled local frame. Called by the physics world.
    virtual detail::ShapeDescription DescribeShape() const = 0;
    /// Where the collider's local frame sits in the world now. Called by the physics world.
    virtual detail::WorldFrame Frame() const;

protected:
    Collider() = default;
    void Awake() override;
    /// Tells the world the geometry changed; the next step rebuilds the shape.
    void ShapeChanged();
    /// The world this collider is in (null before Awake and after the world went).
    detail::PhysicsWorld* world() const noexcept { return _world; }

private:
    friend class detail::PhysicsWorld;
    bool _enabled = true;
    bool _isTrigger = false;
    detail::ColliderSlot* _slot = nullptr; // owned by the world
    detail::PhysicsWorld* _world = nullptr;
};

} // namespace engine
