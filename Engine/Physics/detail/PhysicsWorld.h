#pragma once
// Internal to Engine/Physics: included by its .cpp files only, since it brings in Bullet.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/ForceMode.h"
#include "Engine/Physics/QueryTriggerInteraction.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Physics/detail/ShapeDescription.h"

namespace engine {
class Transform;
class Collider;
class CharacterController;
class Rigidbody;
class Runtime;
class SceneObject;
} // namespace engine

namespace engine::detail {

struct BodySlot;
struct ColliderSlot;

/// What each Bullet object of the world points back to (its user pointer).
struct ObjectTag {
    ColliderSlot* collider = nullptr; ///< own object of a static collider, a trigger or a controller
    BodySlot* body = nullptr;         ///< the body itself, or the body a trigger rides on
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;    ///< a simulated (non-kinematic) body
    bool mover = false;      ///< a body, something riding on one, or a controller
    bool controller = false;
};

/// A built shape: centred on `offset` (the shape's centre in its object's rotated, unscaled frame).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    Vector3 offset;
    float volume = 0.0f;
};

/// The world's record of one collider.
struct ColliderSlot {
    enum class Role { None, Own, Solid };
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    std::uint64_t serial = 0; ///< identity in contacts; renewed each time the collider leaves the world
    std::size_t index = 0;
    Role role = Role::None;
    BodySlot* body = nullptr;
    bool shapeDirty = true;
    bool attachDirty = true;
    std::uintptr_t chainKey = 0;
    int layer = -1;
    bool trigger = false;
    WorldFrame frame;              ///< the frame the world placed it at
    Vector3 relPosition;           ///< solid: shape centre in the body object's frame
    Quaternion relRotation = Quaternion::identity();
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object; ///< own object (static, trigger, controller)
    ObjectTag tag;
    bool inWorld = false;
    bool onBodyObject = false;     ///< solid on its body's own object: the body's sync looks at it
    bool flagged = false;          ///< a setter changed it: looked at in full at the next sync
    bool warnedNonFinite = false;
};

/// The world's record of one rigid body.
struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    SceneObject* object = nullptr;     ///< the body's object and transform, kept for the per-step look
    Transform* transform = nullptr;
    std::uint64_t serial = 0;
    std::size_t index = 0;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderSlot*> solids; ///< in compound child order
    bool single = false;               ///< the shape is solids[0]'s own, not a compound
    ObjectTag tag;
    bool valid = false;
    bool inWorld = false;
    bool shapeDirty = true;
    int layer = -1;
    std::uintptr_t chainKey = 0;
    std::uint32_t solidLayers = 0;     ///< the layers of its solids, one bit each (for ray masks)
    Vector3 scale = Vector3::one();    ///< the object's world scale at the last sync
    Vector3 com;                       ///< centre of mass in the object's rotated, unscaled frame
    Vector3 lastPosition;              ///< object pose the world last wrote or took up
    Quaternion lastRotation = Quaternion::identity();
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
};

/// The physics world of one runtime: Bullet's world, the records of colliders and bodies, the
/// layer table, the fixed step with its contacts. Made on first use; lives as long as its runtime.
class PhysicsWorld {
public:
    /// The world of the current runtime, made (and hooked into its fixed step) when missing.
    static PhysicsWorld& Current();
    /// The world of the current runtime, or null when it has none yet.
    static PhysicsWorld* TryCurrent();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Called by Collider::Awake / ~Collider.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Called by Rigidbody::Awake / ~Rigidbody.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// A collider's geometry changed: rebuilt at the next sync.
    void ShapeChanged(ColliderSlot& slot);
    /// A collider's enabled flag changed: looked at in full at the next sync.
    void ColliderChanged(ColliderSlot& slot);
    /// A body's mass, kind, gravity or constraints changed: applied at once.
    void BodyChanged(BodySlot& slot);

    /// One fixed step of `dt` seconds: take up the scene, simulate, write back, deliver contacts.
    void Step(float dt);
    /// Takes up the scene's changes (code moves, layers, activity, shapes); with `applyMoves`
    /// also the bodies' pending MovePosition/MoveRotation.
    void Sync(bool applyMoves);

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    void MoveController(CharacterController& controller, Vector3 motion, float dt);

    void AddForce(BodySlot& slot, Vector3 force, ForceMode mode);
    void AddTorque(BodySlot& slot, Vector3 torque, ForceMode mode);
    void ClampAngular(BodySlot& slot);
    /// The object pose of a body as the simulation has it.
    Vector3 BodyPosition(const BodySlot& slot) const;
    Quaternion BodyRotation(const BodySlot& slot) const;

    Vector3 gravity() const noexcept { return _gravity; }
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers() const noexcept { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { _queriesHitTriggers = value; }
    void SetLayersMeet(int layer1, int layer2, bool meet);
    bool LayersMeet(int layer1, int layer2) const { return (_layerMasks[layer1] >> layer2) & 1u; }

    /// Whether two tagged objects may touch (layers, kinds, a body's own parts).
    bool Meets(const ObjectTag& a, const ObjectTag& b) const;
    /// The collider of a hit on `object` (`part`: the compound child index, or -1).
    Collider* ColliderOf(const btCollisionObject* object, int part) const;

private:
    struct Contact;
    void SyncCollider(ColliderSlot& slot);
    void SyncBody(BodySlot& slot, bool applyMoves);
    void LeaveRole(ColliderSlot& slot, bool renew);
    void DropContacts(const void* side);
    void EnterRole(ColliderSlot& slot);
    void RebuildBody(BodySlot& slot);
    void InvalidateBody(BodySlot& slot);
    void Teleport(BodySlot& slot, Vector3 position, Quaternion rotation);
    void AddBodyToWorld(BodySlot& slot);
    void RemoveBodyFromWorld(BodySlot& slot);
    void WriteBack();
    void CollectContacts(std::vector<Contact>& out);
    void Deliver(std::vector<Contact>& current);
    void Readd();

    Runtime* _runtime;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::vector<std::unique_ptr<ColliderSlot>> _colliders;
    std::vector<std::unique_ptr<BodySlot>> _bodies;
    std::array<std::uint32_t, 32> _layerMasks;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = false;
    bool _attachDirty = true;
    bool _needsSync = true;
    std::uint64_t _nextSerial = 1;
    std::vector<ColliderSlot*> _scratch;
    std::vector<Contact> _previous;
};

} // namespace engine::detail
