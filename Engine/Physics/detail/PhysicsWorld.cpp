/*
 * Mirrors the colliders and rigid bodies of a runtime in a Bullet world, steps it and carries the
 * results back. A collider either has a collision object of its own or lends its shape to a body.
 * A step runs Sync, the Bullet step, WriteBack, CollectContacts and Deliver, which compares the
 * contacts with those of the step before. Most changes from outside only set dirty flags and
 * _needsSync; Raycast and MoveController run Sync first when that flag is set. Sync takes
 * colliders before bodies, because a body is built from the colliders attached to it.
 */
#include "Engine/Physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"

namespace engine::detail {
namespace {

// Bullet takes a mass of 0 for an immovable body, so a body that is not kinematic is kept at or
// above this.
constexpr float kMinMass = 1e-4f;
// Margin around the convex hulls made from meshes, in world units, as their points are already
// scaled.
constexpr float kHullMargin = 0.005f;
// Bullet multiplies the spin by (1 - damping) to the power of dt, so 0.05 leaves 95% of it after
// one second.
constexpr float kAngularDamping = 0.05f;

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
// The casts keep this compiling without narrowing when btScalar is double.
Vector3 Ours(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }
Quaternion Ours(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}
// Takes the position first, while btTransform wants the rotation first.
btTransform Bt(Vector3 position, Quaternion rotation) { return btTransform(Bt(rotation), Bt(position)); }

// Exact comparison (the approximate == of the math types would miss small code moves).
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// q and -q are the same turn but count as different here; that costs an extra pose update and
// misses no move.
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Finite(const WorldFrame& f) { return IsFinite(f.position) && IsFinite(f.rotation) && IsFinite(f.scale); }

// AddBody and EnterRole store the tag as user pointer; contacts, filters and queries come back
// through it from a Bullet object to its collider or body.
ObjectTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<ObjectTag*>(object->getUserPointer()) : nullptr;
}

// Reads the live state instead of the synced one, because a callback may have switched the
// collider off since the last Sync.
bool Usable(const Collider* c) {
    return c && c->enabled() && !c->IsDestroyRequested() && !c->sceneObject().IsDestroyRequested() &&
           c->sceneObject().activeInHierarchy();
}

// Walks the object's ancestors once: a key that changes when the chain does, and whether any link
// is being destroyed.
std::uintptr_t ChainKey(const SceneObject& object, bool& destroyed) {
    // Mixes the address of each object up to the root by xor and multiply, so both the links and
    // their order count. Equal keys are taken as an unchanged chain.
    std::uintptr_t key = 1469598103934665603ull;
    destroyed = false;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        key = (key ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
        // The walk goes on after a hit, since the key needs the whole chain.
        destroyed = destroyed || o->IsDestroyRequested();
    }
    return key;
}

// Bullet asks this when two bounding boxes begin to overlap. A refused pair is not put in the pair
// cache, so no contact is computed for it.
class Filter final : public btOverlapFilterCallback {
public:
    explicit Filter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // An object without a tag meets nothing.
        return a && b && _world.Meets(*a, *b);
    }

private:
    // The world owns its filter, so the reference stays valid for the filter's life.
    const PhysicsWorld& _world;
};

// Builds the Bullet shape with the scale worked into its dimensions, so a new scale needs a new
// shape. The offset is the scaled centre before rotation; callers turn it by the frame's rotation.
// needConvex asks for a hull even when the mesh is not marked convex, as Bullet's triangle mesh
// shape is meant for geometry that does not move.
BuiltShape BuildShape(const ShapeDescription& desc, const WorldFrame& frame, bool needConvex) {
    BuiltShape out;
    // Sizes use the absolute scale and offsets the signed one: a centre at x = 1 under a scale of
    // -2 lands at -2, while a size of 1 becomes 2.
    Vector3 s(std::fabs(frame.scale.x), std::fabs(frame.scale.y), std::fabs(frame.scale.z));
    out.volume = ShapeVolume(desc, frame);
    switch (desc.kind) {
    case ShapeDescription::Kind::None:
        // An empty shape instead of null, so callers can hand the result to Bullet without a
        // check.
        out.shape = std::make_unique<btEmptyShape>();
        break;
    case ShapeDescription::Kind::Box: {
        // btBoxShape takes half extents: a size of 2 under a scale of 3 gives 3.
        Vector3 half = Vector3::Scale(Vector3(std::fabs(desc.size.x), std::fabs(desc.size.y), std::fabs(desc.size.z)), s) * 0.5f;
        // A flat or zero-sized box still gets a minimal thickness on each axis.
        half = Vector3::Max(half, Vector3(kMinShapeExtent, kMinShapeExtent, kMinShapeExtent));
        auto box = std::make_unique<btBoxShape>(Bt(half));
        // Bullet carves the margin out of the box, so it must stay below the smallest half extent:
        // 1 gives 0.04, 0.1 gives 0.025.
        box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
        out.shape = std::move(box);
        out.offset = Vector3::Scale(desc.center, frame.scale);
        break;
    }
    case ShapeDescription::Kind::Sphere: {
        // Bullet has no ellipsoid here, so the largest axis decides: radius 0.5 under a scale of
        // (1, 3, 2) becomes 1.5.
        float r = std::max(std::fabs(desc.radius) * std::max({s.x, s.y, s.z}), kMinShapeExtent);
        out.shape = std::make_unique<btSphereShape>(r);
        out.offset = Vector3::Scale(desc.center, frame.scale);
        break;
    }
    case ShapeDescription::Kind::Capsule: {
        // A direction out of range becomes X or Z.
        int axis = std::clamp(desc.direction, 0, 2);
        float other = 0.0f;
        for (int i = 0; i < 3; ++i)
            if (i != axis) other = std::max(other, s[i]);
        // The radius follows the larger of the two scales across the axis; the length follows the
        // scale along it.
        float r = std::max(std::fabs(desc.radius) * other, kMinShapeExtent);
        // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 gives 1. A
        // height below the diameter gives 0, which is a sphere.
        float cylinder = std::max(std::fabs(desc.height) * s[axis] - 2.0f * r, 0.0f);
        // btCapsuleShape stands along Y; the other two axes have classes of their own.
        if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        out.offset = Vector3::Scale(desc.center, frame.scale);
        break;
    }
    case ShapeDescription::Kind::Mesh: {
        // Without points there is nothing to build a hull from; the collider then touches nothing.
        if (!desc.mesh || desc.mesh->hull.empty()) {
            out.shape = std::make_unique<btEmptyShape>();
            break;
        }
        // Keeps each axis away from zero so that the mesh does not collapse, and keeps the sign so
        // that a mirrored mesh stays mirrored.
        Vector3 safeScale = frame.scale;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(safeScale[i]) < kMinShapeExtent) safeScale[i] = safeScale[i] < 0 ? -kMinShapeExtent : kMinShapeExtent;
        if (desc.convex || needConvex) {
            Bounds box;
            bool first = true;
            std::vector<Vector3> points;
            points.reserve(desc.mesh->hull.size());
            for (auto& p : desc.mesh->hull) {
                points.push_back(Vector3::Scale(p, safeScale));
                // The box starts at the first point, so whatever a default Bounds covers does not
                // count.
                if (first) box.SetMinMax(points.back(), points.back()), first = false;
                else box.Encapsulate(points.back());
            }
            auto hull = std::make_unique<btConvexHullShape>();
            // The points are stored around the centre of their box and that centre becomes the
            // offset, which RebuildBody then uses as the hull's place when it weighs the centre of
            // mass. The false puts off the bounds, which are computed once after the loop.
            for (auto& p : points) hull->addPoint(Bt(p - box.center), false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            out.shape = std::move(hull);
            out.offset = box.center;
        } else {
            // btBvhTriangleMeshShape only points at this triangle data, so it is returned with the
            // shape and must live as long. The vertices stay in the frame's own space, which is
            // why the offset is left at its default.
            out.triangles = std::make_unique<btTriangleMesh>();
            const auto& pts = desc.mesh->points;
            const auto& tris = desc.mesh->triangles;
            // One or two indices left over at the end are ignored: 7 indices make 2 triangles.
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
                out.triangles->addTriangle(Bt(Vector3::Scale(pts[tris[i]], safeScale)),
                                           Bt(Vector3::Scale(pts[tris[i + 1]], safeScale)),
                                           Bt(Vector3::Scale(pts[tris[i + 2]], safeScale)));
            out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
        }
        break;
    }
    }
    return out;
}

// Pairs each runtime with its world. The constructor of PhysicsWorld adds the entry and the
// destructor erases it.
std::vector<std::pair<Runtime*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<Runtime*, PhysicsWorld*>> worlds;
    return worlds;
}

// Runs one callback and logs a std::exception it throws, so the remaining receivers still get
// theirs. Other thrown types pass through.
void Guarded(const char* what, Behaviour& behaviour, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + what + " of '" + behaviour.name() + "': " + e.what());
    }
}

} // namespace

// --- the world of a runtime ---------------------------------------------------------------------

struct PhysicsWorld::Contact {
    // Copied when the contact is made. Identity rests on these and not on the pointers, so a
    // collider that got a new serial in LeaveRole counts as a new one.
    std::uint64_t a = 0, b = 0; // serials, a < b
    bool trigger = false;
    bool dead = false;          // a side left the world since: dropped without a report
    ColliderSlot* slotA = nullptr;
    ColliderSlot* slotB = nullptr;
    // Kept so that CollectContacts can ask whether both sides are asleep; for a body this is the
    // body's object, not the collider's.
    const btCollisionObject* objectA = nullptr; // the Bullet objects that touch
    const btCollisionObject* objectB = nullptr;
    Vector3 point;
    Vector3 normal; // from B toward A
    // The order that the merge in Deliver relies on; SameAs must compare the same three fields.
    bool operator<(const Contact& o) const {
        if (a != o.a) return a < o.a;
        if (b != o.b) return b < o.b;
        return trigger < o.trigger;
    }
    bool SameAs(const Contact& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

// Gives null without a runtime and also when the runtime has no world yet; it does not create one.
PhysicsWorld* PhysicsWorld::TryCurrent() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return nullptr;
    for (auto& [r, w] : Registry())
        if (r == runtime) return w;
    return nullptr;
}

// Creates the world on first use. The constructor registers it, so the next call finds it through
// TryCurrent.
PhysicsWorld& PhysicsWorld::Current() {
    if (auto* world = TryCurrent()) return *world;
    Runtime& runtime = Runtime::Current();
    // The runtime holds the world through its fixed-step handler, so the world goes with it,
    // after the runtime has freed every object (and with them every collider and body).
    auto world = std::make_shared<PhysicsWorld>(runtime);
    runtime.AddPhaseHandler(FramePhase::FixedUpdate, [world] { world->Step(Time::fixedDeltaTime()); });
    return *world;
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : _runtime(&runtime) {
    // The Bullet world only borrows the configuration, dispatcher, broadphase and solver, so they
    // are made first and must outlive it.
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    // Triggers and controllers are kinematic objects that must meet static ones: no warning for it.
    _dispatcher->setDispatcherFlags(_dispatcher->getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(Bt(_gravity));
    _filter = std::make_unique<Filter>(*this);
    // Set before any object is added, so that no pair gets in unfiltered.
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Bit b of _layerMasks[a] says whether layers a and b meet; at the start all do.
    _layerMasks.fill(0xffffffffu);
    Registry().emplace_back(&runtime, this);
}

PhysicsWorld::~PhysicsWorld() {
    auto& registry = Registry();
    // Taken off the list first, so that TryCurrent no longer finds a world that is being torn
    // down.
    std::erase_if(registry, [this](auto& entry) { return entry.second == this; });
    // Objects leave the Bullet world before their slots are freed, since it holds plain pointers
    // to them. Components that are still alive lose their back pointers and so look unregistered.
    for (auto& body : _bodies) {
        if (body->inWorld) _world->removeRigidBody(body->body.get());
        if (body->rigidbody) body->rigidbody->_slot = nullptr, body->rigidbody->_world = nullptr;
    }
    for (auto& slot : _colliders) {
        if (slot->inWorld) _world->removeCollisionObject(slot->object.get());
        if (slot->collider) slot->collider->_slot = nullptr, slot->collider->_world = nullptr;
    }
}

// --- records ------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    // A second call for a registered collider does nothing.
    if (collider._slot) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    // Cached here, as later code asks often whether the collider is a controller.
    slot->controller = dynamic_cast<CharacterController*>(&collider);
    // Serials only grow; the lower one becomes side A of a contact.
    slot->serial = _nextSerial++;
    slot->index = _colliders.size();
    // The tag and the component keep the slot's address. It stays valid when the list is
    // reordered, because the list holds unique pointers.
    slot->tag.collider = slot.get();
    collider._slot = slot.get();
    collider._world = this;
    ColliderSlot& raw = *slot;
    _colliders.push_back(std::move(slot));
    _needsSync = true;
    SyncCollider(raw); // in the world at once, so queries see it before the first step
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderSlot* slot = collider._slot;
    if (!slot) return;
    // Must run while the slot is still whole: it takes the object out of Bullet's world, or the
    // shape out of the body that uses it.
    LeaveRole(*slot, true);
    DropContacts(slot);
    collider._slot = nullptr;
    collider._world = nullptr;
    // The last slot fills the gap and learns its new index: removing 1 of 4 slots moves slot 3 to
    // 1. The order of the list is not kept.
    std::size_t index = slot->index;
    if (index + 1 != _colliders.size()) {
        std::swap(_colliders[index], _colliders.back());
        _colliders[index]->index = index;
    }
    _colliders.pop_back();
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    // A second call for a registered body does nothing.
    if (rigidbody._slot) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rigidbody;
    slot->object = &rigidbody.sceneObject();
    slot->transform = &rigidbody.transform();
    slot->serial = _nextSerial++;
    slot->index = _bodies.size();
    slot->tag.body = slot.get();
    slot->tag.mover = true;
    // Stands in whenever the body has no solids or its shape is being replaced, so Bullet does not
    // see a null shape.
    slot->empty = std::make_unique<btEmptyShape>();
    slot->motion = std::make_unique<btDefaultMotionState>();
    // Mass and inertia here are placeholders; RebuildBody sets the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, slot->motion.get(), slot->empty.get(), btVector3(1, 1, 1));
    slot->body = std::make_unique<btRigidBody>(info);
    slot->body->setUserPointer(&slot->tag);
    rigidbody._slot = slot.get();
    rigidbody._world = this;
    BodySlot& raw = *slot;
    _bodies.push_back(std::move(slot));
    _needsSync = true;
    // Only the colliders of this object and below can change their body.
    for (Collider* c : rigidbody.sceneObject().GetComponentsInChildren<Collider>(true))
        if (c->_slot) {
            // Makes the collider look for its nearest body again, which may now be this one, and
            // fills the solids before SyncBody builds the shape.
            c->_slot->attachDirty = true;
            SyncCollider(*c->_slot);
        }
    // A pending MovePosition or MoveRotation target is left for the next step.
    SyncBody(raw, false);
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody._slot;
    if (!slot) return;
    // The Bullet body leaves its world before anything it points to is taken apart.
    RemoveBodyFromWorld(*slot);
    DropContacts(slot->body.get());
    // Contacts are dropped both by the body's object and by each solid, so touches through the old
    // body end without an exit report.
    for (ColliderSlot* c : slot->solids) DropContacts(c);
    // The solids are reset by hand. LeaveRole would erase from the list being walked and
    // invalidate a body that is about to go.
    for (ColliderSlot* c : slot->solids) {
        c->body = nullptr;
        c->role = ColliderSlot::Role::None;
        c->onBodyObject = false;
        c->attachDirty = true;
    }
    // Catches what is not in solids but still names this body, such as its triggers. Their serial
    // is kept, so a trigger taken up again goes on with the contacts it had.
    for (auto& c : _colliders)
        if (c->body == slot) {
            if (c->role == ColliderSlot::Role::Own) LeaveRole(*c, false);
            c->body = nullptr;
            c->tag.body = nullptr;
            c->attachDirty = true;
        }
    // Makes each collider look for a body again in the next Sync; one further up the hierarchy may
    // take over.
    _attachDirty = true;
    _needsSync = true;
    rigidbody._slot = nullptr;
    rigidbody._world = nullptr;
    std::size_t index = slot->index;
    // Fills the gap with the last body, as RemoveCollider does.
    if (index + 1 != _bodies.size()) {
        std::swap(_bodies[index], _bodies.back());
        _bodies[index]->index = index;
    }
    _bodies.pop_back();
}

void PhysicsWorld::ShapeChanged(ColliderSlot& slot) {
    // Only marks the slot; the new shape is built in the next sync, so several changes in a row
    // cost one rebuild.
    slot.shapeDirty = true;
    ColliderChanged(slot);
}

void PhysicsWorld::ColliderChanged(ColliderSlot& slot) {
    // The flag makes Sync look at this collider even if it sits on its body's own object, where it
    // would be skipped.
    slot.flagged = true;
    _needsSync = true;
}

void PhysicsWorld::BodyChanged(BodySlot& slot) {
    slot.shapeDirty = true; // mass, inertia, flags and factors are all set by the rebuild
    // Rebuilt at once when the body takes part, so new settings count before the next step. An
    // inactive body is rebuilt when it becomes valid.
    if (slot.valid) RebuildBody(slot);
}

// --- taking up the scene ------------------------------------------------------------------------

void PhysicsWorld::Sync(bool applyMoves) {
    // Colliders come first: they join or leave bodies and mark them dirty, and SyncBody then
    // rebuilds each dirty body once.
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        ColliderSlot& slot = *_colliders[i];
        if (slot.onBodyObject && !_attachDirty && !slot.flagged) continue; // its body's sync looks at it
        SyncCollider(slot);
    }
    // Cleared between the loops, after each collider has seen it.
    _attachDirty = false;
    for (std::size_t i = 0; i < _bodies.size(); ++i) SyncBody(*_bodies[i], applyMoves);
    // Cleared last, because the work above sets it again through InvalidateBody.
    _needsSync = false;
}

void PhysicsWorld::DropContacts(const void* side) {
    // The argument may be a collider slot or a Bullet object; it is only compared, not followed.
    // The entries stay in the list, marked dead, so that the order is not disturbed.
    for (Contact& c : _previous)
        if (c.slotA == side || c.slotB == side || c.objectA == side || c.objectB == side) c.dead = true;
}

void PhysicsWorld::LeaveRole(ColliderSlot& slot, bool renew) {
    // Undoes what EnterRole did for the present role. It reads slot.body, so it must run before a
    // new body is stored in the slot.
    if (slot.role == ColliderSlot::Role::Own && slot.inWorld) {
        _world->removeCollisionObject(slot.object.get());
        slot.inWorld = false;
    } else if (slot.role == ColliderSlot::Role::Solid && slot.body) {
        std::erase(slot.body->solids, &slot);
        // The body's compound may still hold this collider's shape, so the body leaves the world
        // until it is rebuilt.
        InvalidateBody(*slot.body);
    }
    slot.onBodyObject = false;
    // With renew the collider gets a new serial, so touching the same partner again counts as an
    // enter. Without it, as after a mere change of size, the contact goes on.
    if (renew && slot.role != ColliderSlot::Role::None) { // a later return is a new contact
        DropContacts(&slot);
        slot.serial = _nextSerial++;
    }
    slot.role = ColliderSlot::Role::None;
}

void PhysicsWorld::EnterRole(ColliderSlot& slot) {
    // A solid has no object in the world; its shape becomes part of the body's, which is marked
    // for a rebuild.
    if (slot.role == ColliderSlot::Role::Solid) {
        slot.body->solids.push_back(&slot);
        InvalidateBody(*slot.body);
        return;
    }
    if (slot.role != ColliderSlot::Role::Own) return;
    // The object is made once and used again, so its settings from an earlier role are overwritten
    // below.
    if (!slot.object) slot.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *slot.object;
    object.setCollisionShape(slot.built.shape.get());
    object.setUserPointer(&slot.tag);
    // The three flags are cleared first, since the object may have been static before and a
    // trigger now.
    int flags = object.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_STATIC_OBJECT);
    slot.tag.trigger = slot.trigger;
    slot.tag.controller = slot.controller != nullptr;
    // A trigger below a body moves with it and so counts as a mover; a trigger without a body does
    // not.
    slot.tag.mover = slot.controller || slot.body;
    // A controller has no body here, so the rule that a body does not meet its own parts does not
    // touch it.
    slot.tag.body = slot.controller ? nullptr : slot.body;
    slot.tag.layer = slot.layer;
    slot.tag.dynamic = false;
    // Kinematic and kept awake: Bullet does not test a pair in which both sides sleep, and these
    // must be tested even against resting objects.
    if (slot.trigger || slot.controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (slot.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object.setCollisionFlags(flags);
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Static colliders count as asleep, so only an awake partner makes Bullet look at the
        // pair.
        object.forceActivationState(ISLAND_SLEEPING);
    }
    // The Bullet object sits at the shape's centre, not at the transform's position, so the offset
    // is turned and added.
    object.setWorldTransform(Bt(slot.frame.position + slot.frame.rotation * slot.built.offset, slot.frame.rotation));
    _world->addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    slot.inWorld = true;
}

void PhysicsWorld::SyncCollider(ColliderSlot& slot) {
    // Compares the scene with what the slot remembers. A change of role, body, layer, trigger
    // state, shape or scale takes the collider out and puts it back; a plain move only updates the
    // pose.
    slot.flagged = false;
    Collider& collider = *slot.collider;
    SceneObject& object = collider.sceneObject();
    bool chainDestroyed = false;
    std::uintptr_t key = ChainKey(object, chainDestroyed);
    bool valid = collider.enabled() && object.activeInHierarchy() && !collider.IsDestroyRequested() && !chainDestroyed;
    // A new parent anywhere above may mean another body.
    if (_attachDirty || key != slot.chainKey) slot.attachDirty = true;
    slot.chainKey = key;
    BodySlot* body = slot.body;
    if (slot.attachDirty && !slot.controller) {
        // Walks from the object up to the root and takes the nearest registered body. A controller
        // skips this and stays on its own.
        body = nullptr;
        for (SceneObject* o = &object; o && !body; o = o->parent())
            if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->_slot) body = rb->_slot;
        slot.attachDirty = false;
    }
    WorldFrame frame = collider.Frame();
    if (!Finite(frame)) {
        if (!slot.warnedNonFinite)
            Debug::LogWarning("Physics: the transform of '" + object.name() + "' is not finite; its collider stays where it was.");
        slot.warnedNonFinite = true;
        // The pose of the last sync is used instead, and the warning comes once per collider.
        frame = slot.frame;
    }
    int layer = object.layer();
    bool trigger = collider.isTrigger();
    // Triggers, controllers and colliders without a body get their own object; the others become
    // part of their body.
    ColliderSlot::Role role = !valid ? ColliderSlot::Role::None
                              : (trigger || slot.controller || !body) ? ColliderSlot::Role::Own
                                                                      : ColliderSlot::Role::Solid;
    bool scaleChanged = !Same(frame.scale, slot.frame.scale);
    bool structural = role != slot.role || body != slot.body || layer != slot.layer || trigger != slot.trigger ||
                      ((slot.shapeDirty || scaleChanged) && role != ColliderSlot::Role::None);
    if (structural) {
        // Leaves the old role while the slot still holds the old body. The serial is renewed only
        // when the role or the trigger state changes, not for a new layer or size.
        LeaveRole(slot, role == ColliderSlot::Role::None || trigger != slot.trigger || role != slot.role);
        slot.body = body;
        slot.layer = layer;
        slot.trigger = trigger;
        slot.frame = frame;
        slot.role = role;
        if (role == ColliderSlot::Role::None) return;
        if (slot.shapeDirty || scaleChanged || !slot.built.shape) {
            if (slot.object && slot.inWorld) _world->removeCollisionObject(slot.object.get()), slot.inWorld = false;
            slot.built = BuildShape(collider.DescribeShape(), frame, role == ColliderSlot::Role::Solid || trigger);
            slot.shapeDirty = false;
        }
        if (role == ColliderSlot::Role::Solid) {
            // Sync skips such solids, since they move with the body; SyncBody looks at them when
            // its chain, layer, scale or validity changes.
            slot.onBodyObject = &body->rigidbody->sceneObject() == &object;
            Transform& bodyTransform = body->rigidbody->transform();
            // The pose of the shape's centre as seen from the body: world position minus the
            // body's, turned back by the body's rotation.
            Quaternion inverse = Quaternion::Inverse(bodyTransform.rotation());
            slot.relPosition = inverse * (frame.position + frame.rotation * slot.built.offset - bodyTransform.position());
            slot.relRotation = inverse * frame.rotation;
        }
        EnterRole(slot);
        return;
    }
    if (role == ColliderSlot::Role::Own) {
        if (!Same(frame.position, slot.frame.position) || !Same(frame.rotation, slot.frame.rotation)) {
            slot.frame = frame;
            slot.object->setWorldTransform(Bt(frame.position + frame.rotation * slot.built.offset, frame.rotation));
            // Bullet refreshes the boxes of awake objects in each step; a sleeping static one is
            // updated here so that queries and pairs follow its move.
            if (!slot.trigger && !slot.controller) _world->updateSingleAabb(slot.object.get());
        }
    } else if (role == ColliderSlot::Role::Solid && &body->rigidbody->sceneObject() != &object) {
        Transform& bodyTransform = body->rigidbody->transform();
        Quaternion inverse = Quaternion::Inverse(bodyTransform.rotation());
        // A solid on a child object may have moved against its body. That shifts the centre of
        // mass and needs a new compound.
        Vector3 rel = inverse * (frame.position + frame.rotation * slot.built.offset - bodyTransform.position());
        Quaternion relRot = inverse * frame.rotation;
        // The tolerance, about 0.00001 units of distance, absorbs rounding; otherwise a moving
        // body would be rebuilt in each step although nothing moved within it.
        if ((rel - slot.relPosition).sqrMagnitude() > 1e-10f || Quaternion::Dot(relRot, slot.relRotation) < 1.0f - 1e-7f) {
            slot.relPosition = rel;
            slot.relRotation = relRot;
            InvalidateBody(*body);
        }
        slot.frame = frame;
    }
}

void PhysicsWorld::SyncBody(BodySlot& slot, bool applyMoves) {
    Rigidbody& rigidbody = *slot.rigidbody;
    SceneObject& object = *slot.object;
    Transform& transform = *slot.transform;
    // Takes up the body's state in order: solids, validity and layer, then pose, then pending
    // moves. The rebuild needs the solids up to date, and moves need a body with its final centre
    // of mass.
    bool chainDestroyed = false;
    std::uintptr_t key = ChainKey(object, chainDestroyed);
    bool valid = object.activeInHierarchy() && !rigidbody.IsDestroyRequested() && !chainDestroyed;
    int layer = object.layer();
    const bool root = object.parent() == nullptr; // a root's local values are its world values
    const Vector3 scale = root ? transform.localScale() : transform.lossyScale();
    // Sync passed over the solids on the body's own object, so whatever could change them is
    // checked here.
    if (!slot.solids.empty() && (!valid || key != slot.chainKey || layer != slot.layer || !Same(scale, slot.scale))) {
        // The solids on the body's own object follow what has been read for the body.
        _scratch.clear();
        // Copied first, because SyncCollider may take a collider out of slot.solids.
        for (ColliderSlot* c : slot.solids)
            if (c->onBodyObject) _scratch.push_back(c);
        for (ColliderSlot* c : _scratch) SyncCollider(*c);
    }
    slot.chainKey = key;
    slot.scale = scale;
    // The layer is part of the pair filter, which Bullet asks only for new pairs, so the body goes
    // out and comes back through the rebuild.
    if (valid != slot.valid || layer != slot.layer) {
        RemoveBodyFromWorld(slot);
        if (!valid) {
            slot.serial = _nextSerial++;
            DropContacts(slot.body.get());
        }
        slot.valid = valid;
        slot.layer = layer;
        slot.shapeDirty = true;
    }
    if (!valid) return;
    Vector3 position = root ? transform.localPosition() : transform.position();
    Quaternion rotation = root ? transform.localRotation() : transform.rotation();
    bool finite = IsFinite(position) && IsFinite(rotation);
    // A rebuild places the body at the last pose, so the transform's pose is stored first. A pose
    // that is not finite is left out and the old one stays.
    if (slot.shapeDirty) {
        if (finite) slot.lastPosition = position, slot.lastRotation = rotation;
        RebuildBody(slot);
    } else if (finite && (!Same(position, slot.lastPosition) || !Same(rotation, slot.lastRotation))) {
        Teleport(slot, position, rotation);
    }
    // Only Step passes applyMoves; a sync for a query leaves the targets waiting.
    if (applyMoves && (slot.movePosition || slot.moveRotation)) {
        // The half that was not asked for keeps its present value, so a lone MovePosition does not
        // turn the body.
        Vector3 p = slot.movePosition.value_or(BodyPosition(slot));
        Quaternion q = slot.moveRotation.value_or(BodyRotation(slot)).normalized();
        slot.movePosition.reset();
        slot.moveRotation.reset();
        if (rigidbody.isKinematic()) {
            // The target of this step: Bullet derives the body's velocity from it and pushes what is in the way.
            slot.motion->setWorldTransform(Bt(p + q * slot.com, q));
        } else {
            Vector3 shownPosition = slot.lastPosition;
            Quaternion shownRotation = slot.lastRotation;
            Teleport(slot, p, q);
            slot.lastPosition = shownPosition; // the transform still shows the old pose: written back after the step
            slot.lastRotation = shownRotation;
        }
    }
    // Code may have set a spin above the limit since the last step.
    ClampAngular(slot);
}

void PhysicsWorld::InvalidateBody(BodySlot& slot) {
    // Out of Bullet's world until rebuilt: its compound may point at a child shape about to go.
    RemoveBodyFromWorld(slot);
    // Points the body at the empty shape before the compound is freed. Velocities stay in the
    // Bullet body, so motion goes on after the rebuild.
    slot.body->setCollisionShape(slot.empty.get());
    slot.compound.reset();
    slot.shapeDirty = true;
    _needsSync = true;
}

void PhysicsWorld::RemoveBodyFromWorld(BodySlot& slot) {
    if (!slot.inWorld) return;
    _world->removeRigidBody(slot.body.get());
    slot.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(BodySlot& slot) {
    // An inactive body stays out, so RebuildBody and Readd may call this without asking.
    if (slot.inWorld || !slot.valid) return;
    _world->addRigidBody(slot.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    slot.inWorld = true;
}

void PhysicsWorld::RebuildBody(BodySlot& slot) {
    Rigidbody& rigidbody = *slot.rigidbody;
    btRigidBody& body = *slot.body;
    // Mass, flags and shape are changed outside the world, since Bullet sorts a body by them when
    // it is added.
    RemoveBodyFromWorld(slot);
    // Put back at the end with frozen axes removed; a kinematic body gets zero instead.
    btVector3 linear = body.getLinearVelocity(), angular = body.getAngularVelocity();

    // Centre of mass: the solids' centres weighted by volume.
    float totalVolume = 0.0f;
    Vector3 com;
    for (ColliderSlot* c : slot.solids) {
        // The floor gives shapes without volume a weight as well: two of them have their centre of
        // mass halfway between.
        float w = std::max(c->built.volume, 1e-12f);
        // A volume of 1 at x = 0 and one of 3 at x = 4 give a centre at x = 3.
        com += c->relPosition * w;
        totalVolume += w;
    }
    com = totalVolume > 0 ? com / totalVolume : Vector3::zero();
    slot.com = com;
    // A lone solid is its own centre of mass, so in effect its rotation decides. Without one, its
    // shape is used directly and needs no compound.
    slot.single = slot.solids.size() == 1 && (slot.solids[0]->relPosition - com).sqrMagnitude() < 1e-12f &&
                  Quaternion::Dot(slot.solids[0]->relRotation, Quaternion::identity()) > 1.0f - 1e-7f;
    btCollisionShape* shape = slot.empty.get();
    if (slot.single) {
        shape = slot.solids[0]->built.shape.get();
    } else if (!slot.solids.empty()) {
        slot.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(slot.solids.size()));
        // Children are added in the order of solids, so a child index from Bullet is also an index
        // into solids; ColliderOf depends on that.
        for (ColliderSlot* c : slot.solids)
            slot.compound->addChildShape(Bt(c->relPosition - com, c->relRotation), c->built.shape.get());
        shape = slot.compound.get();
    }
    body.setCollisionShape(shape);

    float volume = 0.0f;
    slot.solidLayers = 0;
    for (ColliderSlot* c : slot.solids) {
        // Summed without the floor used above, as the mass from density needs the real volume.
        volume += c->built.volume;
        // One bit per layer, so a ray can skip the whole body when none of its solids is wanted.
        slot.solidLayers |= 1u << c->layer;
    }
    // With a density set, the mass follows the shapes: density 3 and volume 2 give 6, and the
    // value is stored in the rigidbody.
    if (rigidbody._density) rigidbody._mass = std::max(*rigidbody._density * volume, kMinMass);
    float mass = std::max(rigidbody._mass, kMinMass);

    slot.tag.layer = slot.layer;
    slot.tag.dynamic = !rigidbody._isKinematic;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rigidbody._isKinematic) {
        // Moved by code and by no force: zero mass for Bullet, and kept awake so that its targets
        // and contacts are handled in each step.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        linear = angular = btVector3(0, 0, 0);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // The empty shape has no inertia of its own, so the floor below supplies it.
        if (shape != slot.empty.get()) shape->calculateLocalInertia(mass, inertia);
        // From 2/5 · m · r² with r = 0.01: a mass of 1 gives 0.00004.
        const float floor = 0.4f * mass * 0.01f * 0.01f; // never less than a 1 cm ball's
        // Written as a negated >= so that NaN fails it as well; infinity needs the second test.
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] >= floor) || !std::isfinite(inertia[i])) inertia[i] = floor;
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setDamping(0.0f, kAngularDamping);
    if (rigidbody._useGravity && !rigidbody._isKinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns the acceleration into a force with the body's mass, so this must follow
        // setMassProps.
        body.setGravity(Bt(_gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity when it is added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    auto c = rigidbody._constraints;
    // Bullet multiplies velocity changes by these factors: 0 holds an axis, 1 leaves it free.
    auto free = [c](RigidbodyConstraints flag) { return HasConstraint(c, flag) ? 0.0f : 1.0f; };
    btVector3 linearFactor(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    btVector3 angularFactor(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    body.setLinearFactor(linearFactor);
    body.setAngularFactor(angularFactor);
    body.updateInertiaTensor();

    // Bullet's pose is that of the centre of mass, so the turned com is added to the transform's
    // position.
    btTransform pose = Bt(slot.lastPosition + slot.lastRotation * com, slot.lastRotation);
    body.setWorldTransform(pose);
    // Current and interpolation poses are set alike; Bullet takes a kinematic body's velocity from
    // their difference, and the rebuild must not look like motion.
    body.setInterpolationWorldTransform(pose);
    slot.motion->setWorldTransform(pose);
    body.setLinearVelocity(linear * linearFactor);
    body.setAngularVelocity(angular * angularFactor);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.clearForces();
    slot.shapeDirty = false;
    AddBodyToWorld(slot);
}

// Sets a pose without the motion in between. All three stored poses get the same value, so a
// kinematic body gains no speed, and the velocities of a dynamic one are kept.
void PhysicsWorld::Teleport(BodySlot& slot, Vector3 position, Quaternion rotation) {
    btTransform pose = Bt(position + rotation * slot.com, rotation);
    btRigidBody& body = *slot.body;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    slot.motion->setWorldTransform(pose);
    // A sleeping body would otherwise hang where it was put.
    if (!slot.rigidbody->_isKinematic) body.activate(true);
    if (slot.inWorld) _world->updateSingleAabb(&body);
    // Remembered as known, so that SyncBody does not take the same pose for another move.
    slot.lastPosition = position;
    slot.lastRotation = rotation;
}

// Shortens the spin vector to the limit and keeps its axis: a speed of 14 with a limit of 7 is
// halved. Sleeping and kinematic bodies are left alone.
void PhysicsWorld::ClampAngular(BodySlot& slot) {
    btRigidBody& body = *slot.body;
    if (slot.rigidbody->_isKinematic || !body.isActive()) return;
    btVector3 w = body.getAngularVelocity();
    btScalar speed = w.length();
    float cap = slot.rigidbody->_maxAngularVelocity;
    if (speed > cap) body.setAngularVelocity(w * (cap / speed));
}

// Takes the turned com off again to get the transform's position. A kinematic body is read from
// its motion state, which holds a new target before the step has moved the body there.
Vector3 PhysicsWorld::BodyPosition(const BodySlot& slot) const {
    const btTransform& t = slot.rigidbody->_isKinematic ? slot.motion->m_graphicsWorldTrans : slot.body->getWorldTransform();
    Quaternion rotation = Ours(t.getRotation());
    return Ours(t.getOrigin()) - rotation * slot.com;
}

Quaternion PhysicsWorld::BodyRotation(const BodySlot& slot) const {
    const btTransform& t = slot.rigidbody->_isKinematic ? slot.motion->m_graphicsWorldTrans : slot.body->getWorldTransform();
    return Ours(t.getRotation());
}

// --- forces -------------------------------------------------------------------------------------

void PhysicsWorld::AddForce(BodySlot& slot, Vector3 force, ForceMode mode) {
    Rigidbody& rigidbody = *slot.rigidbody;
    // Zero mass in Bullet: no force moves it, and the division below would fail.
    if (rigidbody._isKinematic) return;
    btRigidBody& body = *slot.body;
    // Bullet does not move a sleeping body, whatever force it gets.
    body.activate(true);
    btVector3 f = Bt(force);
    switch (mode) {
    case ForceMode::Force:
        // Forces add up until the next step, which uses and clears them.
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Dividing by the inverse mass multiplies by the mass: an acceleration of 3 on a mass of 2
        // is a force of 6.
        body.applyCentralForce(f / body.getInvMass());
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // setLinearVelocity takes no account of frozen axes, so the factor is applied here.
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
}

void PhysicsWorld::AddTorque(BodySlot& slot, Vector3 torque, ForceMode mode) {
    Rigidbody& rigidbody = *slot.rigidbody;
    if (rigidbody._isKinematic) return;
    btRigidBody& body = *slot.body;
    body.activate(true);
    btVector3 t = Bt(torque);
    auto inertiaWorld = [&](const btVector3& a) {
        // I·a in world space: the inverse of the body's world inverse inertia applied to a.
        btMatrix3x3 inv = body.getInvInertiaTensorWorld();
        btScalar det = inv.determinant();
        // A tensor that cannot be inverted gives no torque instead of infinite values.
        return std::fabs(det) > 1e-30 ? inv.inverse() * a : btVector3(0, 0, 0);
    };
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // An angular acceleration becomes a torque through the inertia, so bodies of any mass or
        // shape start to spin alike.
        body.applyTorque(inertiaWorld(t));
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    // Impulse and velocity change act at once and may pass the limit here. A torque acts during
    // the step, and WriteBack clamps what comes of it.
    ClampAngular(slot);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _world->setGravity(Bt(gravity));
    // Bullet's own setGravity passes the value on to awake bodies only. Sleeping ones get it here
    // and are woken, so that they react to the new direction.
    for (auto& b : _bodies)
        if (b->rigidbody->_useGravity && !b->rigidbody->_isKinematic) {
            b->body->setGravity(Bt(gravity));
            b->body->activate(true);
        }
}

void PhysicsWorld::SetLayersMeet(int layer1, int layer2, bool meet) {
    auto set = [&](int a, int b) {
        // Both directions are written, so the table stays symmetric: layers 3 and 5 set bit 5 of
        // entry 3 and bit 3 of entry 5. The shift needs layers from 0 to 31.
        if (meet) _layerMasks[a] |= (1u << b);
        else _layerMasks[a] &= ~(1u << b);
    };
    set(layer1, layer2);
    set(layer2, layer1);
    Readd();
}

void PhysicsWorld::Readd() {
    // The broadphase keeps the pairs it found; put everything back so that the table is asked again.
    for (auto& c : _colliders)
        if (c->inWorld) {
            _world->removeCollisionObject(c->object.get());
            _world->addCollisionObject(c->object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        }
    for (auto& b : _bodies)
        if (b->inWorld) {
            RemoveBodyFromWorld(*b);
            AddBodyToWorld(*b);
            // A sleeping body may have lost what it rested on, or gained something to hit.
            if (!b->rigidbody->_isKinematic) b->body->activate(true);
        }
}

bool PhysicsWorld::Meets(const ObjectTag& a, const ObjectTag& b) const {
    // The null test matters: two colliders without a body have equal pointers but do not belong
    // together.
    if (a.body && a.body == b.body) return false; // a body's own triggers and its shape
    if (!LayersMeet(a.layer, b.layer)) return false;
    // A trigger needs at least one side that moves, so two triggers without a body ignore each
    // other, and a trigger without one ignores static colliders.
    if (a.trigger || b.trigger) return a.mover || b.mover;
    return a.dynamic || b.dynamic; // controllers, kinematic and static solids leave each other alone
}

// Finds the collider behind a Bullet object. The part counts only for bodies, where it is the
// child index in the compound; for an object with one collider it may be a triangle number and is
// ignored.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int part) const {
    ObjectTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider->collider;
    if (!tag->body || tag->body->solids.empty()) return nullptr;
    const auto& solids = tag->body->solids;
    // A body with a single shape has no child index, and one out of range cannot be looked up;
    // both give the first solid.
    if (tag->body->single || part < 0 || part >= static_cast<int>(solids.size())) return solids.front()->collider;
    return solids[part]->collider;
}

// --- the step -----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Negated so that NaN is refused along with zero and negative times.
    if (!(dt > 0.0f)) return;
    Sync(true);
    // With 0 substeps allowed Bullet makes one step of exactly dt and saves no time for later; the
    // caller already runs at a fixed rate.
    _world->stepSimulation(dt, 0, dt);
    // Transforms are written before contacts are delivered, so callbacks see the poses of this
    // step.
    WriteBack();
    std::vector<Contact> current;
    CollectContacts(current);
    Deliver(current);
}

void PhysicsWorld::WriteBack() {
    for (auto& slotPtr : _bodies) {
        BodySlot& slot = *slotPtr;
        if (!slot.inWorld) continue;
        btRigidBody& body = *slot.body;
        if (!slot.rigidbody->_isKinematic) {
            // Bullet does not move a sleeping body, so there is no new pose to write.
            if (!body.isActive()) continue;
            ClampAngular(slot);
        }
        const btTransform& t = body.getWorldTransform();
        Quaternion rotation = Ours(t.getRotation());
        Vector3 position = Ours(t.getOrigin()) - rotation * slot.com;
        // A pose that is not finite is not passed on; the transform keeps the last good one.
        if (!IsFinite(position) || !IsFinite(rotation)) continue;
        if (Same(position, slot.lastPosition) && Same(rotation, slot.lastRotation)) continue;
        Transform& transform = *slot.transform;
        // Under a parent the transform converts to local values and back, which may round. Storing
        // the result keeps SyncBody, which compares exactly, from taking the rounding for a move
        // by code.
        if (slot.object->parent()) {
            transform.SetPositionAndRotation(position, rotation);
            slot.lastPosition = transform.position(); // what the transform holds after its own arithmetic
            slot.lastRotation = transform.rotation();
        } else {
            transform.SetLocalPosition(position);
            transform.SetLocalRotation(rotation);
            slot.lastPosition = position;
            slot.lastRotation = rotation;
        }
    }
}

void PhysicsWorld::CollectContacts(std::vector<Contact>& out) {
    // Two sleeping or static objects cannot begin or end touching: their contacts carry over.
    for (const Contact& c : _previous)
        if (!c.dead && !c.objectA->isActive() && !c.objectB->isActive()) out.push_back(c);
    // The carried contacts keep the order of _previous and are already sorted; only those after
    // this point need it.
    const std::size_t carried = out.size();
    int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Bullet keeps a manifold for boxes that overlap, even when the shapes do not touch.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // A sleeping pair was carried over above.
        if (!o0->isActive() && !o1->isActive()) continue;
        ObjectTag* ta = TagOf(o0);
        ObjectTag* tb = TagOf(o1);
        if (!ta || !tb) continue;
        bool trigger = ta->trigger || tb->trigger;
        // Controllers report only to and from triggers.
        if (!trigger && (ta->controller || tb->controller)) continue;
        int best = -1;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            // A positive distance is a gap. A trigger needs a real overlap, while solids also
            // count Bullet's points just short of touching.
            if (trigger && point.getDistance() > 0) continue;
            // The deepest point speaks for the whole manifold.
            if (best < 0 || point.getDistance() < m->getContactPoint(best).getDistance()) best = p;
        }
        if (best < 0) continue;
        const btManifoldPoint& point = m->getContactPoint(best);
        Collider* ca = ColliderOf(o0, point.m_index0);
        Collider* cb = ColliderOf(o1, point.m_index1);
        if (!ca || !cb || !ca->_slot || !cb->_slot) continue;
        Contact contact;
        contact.trigger = trigger;
        contact.point = Ours(point.getPositionWorldOnB());
        contact.normal = Ours(point.m_normalWorldOnB);
        contact.slotA = ca->_slot;
        contact.slotB = cb->_slot;
        contact.objectA = o0;
        contact.objectB = o1;
        // The lower serial becomes side A, whichever order Bullet chose, so a pair looks the same
        // in each step. The normal is turned to keep pointing from B toward A.
        if (contact.slotA->serial > contact.slotB->serial) {
            std::swap(contact.slotA, contact.slotB);
            std::swap(contact.objectA, contact.objectB);
            contact.normal = -contact.normal;
        }
        contact.a = contact.slotA->serial;
        contact.b = contact.slotB->serial;
        out.push_back(contact);
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(carried), out.end());
    // Both halves are sorted, so merging gives the order that unique and Deliver need.
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(carried), out.end());
    // Bodies with several shapes can yield several manifolds for the same two colliders; these are
    // neighbours now, and one is kept.
    out.erase(std::unique(out.begin(), out.end(), [](const Contact& x, const Contact& y) { return x.SameAs(y); }), out.end());
}

namespace {

// The order counts: Deliver sorts events by this value.
enum class Kind { Enter, Stay, Exit };

// Velocity after the step; a collider without a body counts as resting.
Vector3 VelocityOf(Collider* c) {
    Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
    return body ? body->velocity() : Vector3::zero();
}

// Tells the behaviours on the collider's own object and, if it is another one, on the object of
// its body. The normal must point toward self.
void DeliverSide(Kind kind, bool trigger, Collider& self, Collider& other, Vector3 point, Vector3 normal) {
    SceneObject* targets[2] = {&self.sceneObject(), nullptr};
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->sceneObject() != targets[0])
        targets[1] = &body->sceneObject();
    Collision collision;
    if (!trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.point = point;
        collision.normal = normal;
        // Seen from the other side: self at 3 and other at -1 along an axis give 4.
        collision.relativeVelocity = VelocityOf(&self) - VelocityOf(&other);
    }
    for (SceneObject* target : targets) {
        if (!target) continue;
        // Collected before the first call, as handles, because a receiver may add, disable or
        // destroy behaviours while the list is walked.
        std::vector<Handle<Behaviour>> receivers;
        for (Behaviour* b : target->GetComponents<Behaviour>())
            if (b->isActiveAndEnabled()) receivers.emplace_back(b);
        for (auto& handle : receivers) {
            // Leaves the whole method, so the body's object is not told either.
            if (!Usable(&self) || !Usable(&other)) return; // a receiver switched a side off
            Behaviour* b = handle.get();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (trigger) {
                if (kind == Kind::Enter) Guarded("OnTriggerEnter", *b, [&] { b->OnTriggerEnter(other); });
                else if (kind == Kind::Stay) Guarded("OnTriggerStay", *b, [&] { b->OnTriggerStay(other); });
                else Guarded("OnTriggerExit", *b, [&] { b->OnTriggerExit(other); });
            } else {
                if (kind == Kind::Enter) Guarded("OnCollisionEnter", *b, [&] { b->OnCollisionEnter(collision); });
                else Guarded("OnCollisionExit", *b, [&] { b->OnCollisionExit(collision); });
            }
        }
    }
}

} // namespace

// Walks the two sorted lists side by side. With (1,2), (3,4) now and (1,2), (2,5) before, (1,2)
// goes on, (2,5) is an exit and (3,4) an enter.
void PhysicsWorld::Deliver(std::vector<Contact>& current) {
    struct Event {
        Kind kind;
        const Contact* contact;
    };
    // Events point into current and previous, so neither list may change size until the last one
    // is delivered.
    std::vector<Event> events;
    std::vector<Contact> previous;
    previous.swap(_previous);
    std::size_t i = 0, j = 0;
    std::vector<Event> exits;
    while (i < current.size() || j < previous.size()) {
        if (j >= previous.size() || (i < current.size() && current[i] < previous[j])) {
            events.push_back({Kind::Enter, &current[i++]});
        } else if (i >= current.size() || previous[j] < current[i]) {
            exits.push_back({Kind::Exit, &previous[j++]});
        } else {
            // Solids that go on touching produce no event; only triggers have a stay.
            if (current[i].trigger) events.push_back({Kind::Stay, &current[i]});
            ++i, ++j;
        }
    }
    // Enters before stays in one pass would interleave by pair; order them by kind instead.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.kind < y.kind; });
    // Exits come after all enters and stays.
    events.insert(events.end(), exits.begin(), exits.end());
    for (const Event& e : events) {
        if (e.contact->dead) continue; // a side left the world: not reported
        Collider* a = e.contact->slotA->collider;
        Collider* b = e.contact->slotB->collider;
        if (!Usable(a) || !Usable(b)) continue; // disabled, inactive or destroyed: not reported
        DeliverSide(e.kind, e.contact->trigger, *a, *b, e.contact->point, e.contact->normal);
        // The receivers on the first side may have switched a collider off.
        if (!Usable(a) || !Usable(b)) continue;
        DeliverSide(e.kind, e.contact->trigger, *b, *a, e.contact->point, -e.contact->normal);
    }
    // Moved only now, as the events above still point into it; it is the list that the next step
    // compares with.
    _previous = std::move(current);
}

// --- queries ------------------------------------------------------------------------------------

namespace {

// The closest point of a solid to a point inside it is that point itself, so a distance within
// 0.000001 counts as inside, the surface included.
bool ContainsPoint(const Collider& c, Vector3 point) {
    const ShapeDescription desc = c.DescribeShape();
    if (desc.kind == ShapeDescription::Kind::Mesh && !desc.convex) return false; // no inside
    Vector3 q = ShapeClosestPoint(desc, c.Frame(), point);
    return (q - point).sqrMagnitude() <= 1e-12f;
}

// Collects the nearest hit that passes the trigger, layer and origin rules. Bullet shortens the
// ray to the fraction returned, so a refused hit returns the old value and what lies behind it can
// still be found.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world = nullptr;
    std::uint32_t mask = 0;
    bool triggers = false;
    Vector3 origin;
    Collider* best = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ObjectTag* tag = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!tag) return false;
        if (tag->trigger && !triggers) return false;
        if (tag->collider) return (mask >> tag->layer) & 1u;
        // A rough test by the layers of all solids of the body.
        return tag->body && (mask & tag->body->solidLayers) != 0; // then its colliders one by one
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // For a compound Bullet passes the child index in this field; a shape without parts passes
        // no info.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world->ColliderOf(r.m_collisionObject, part);
        if (!c || !Usable(c)) return m_closestHitFraction;
        if (!((mask >> c->sceneObject().layer()) & 1u)) return m_closestHitFraction;
        // A collider that the ray starts in is passed over, not reported at distance 0.
        if (ContainsPoint(*c, origin)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        // Bullet gives some normals in the object's space; those are turned into world space.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Reset first, so a miss or a refused argument does not leave an old hit behind.
    hit = RaycastHit{};
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
    Vector3 dir = direction.normalized();
    // A normalised direction has length 1; anything below this could not be normalised.
    if (dir.sqrMagnitude() < 0.5f) return false;
    // Takes up moves and changes made since the last step, but leaves pending body targets alone.
    if (_needsSync) Sync(false);
    // Bullet needs a finite end point, so an infinite distance is cut to this length.
    float length = std::min(maxDistance, 1.0e5f);
    RayCallback callback;
    callback.world = this;
    callback.mask = static_cast<std::uint32_t>(layerMask);
    callback.triggers = triggers == QueryTriggerInteraction::Collide ||
                        (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
    callback.origin = origin;
    // Triangles seen from behind are not hit.
    callback.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    btVector3 from = Bt(origin), to = Bt(origin + dir * length);
    _world->rayTest(from, to, callback);
    if (!callback.best) return false;
    hit.collider = callback.best;
    // The fraction is a share of the ray's length: 0.25 of 8 is 2.
    hit.distance = static_cast<float>(callback.m_closestHitFraction) * length;
    hit.point = origin + dir * hit.distance;
    btVector3 n = callback.normal;
    // A normal of zero length cannot be normalised; the hit then faces back along the ray.
    hit.normal = n.length2() > 0 ? Ours(n.normalized()) : -dir;
    return true;
}

// --- character controller -------------------------------------------------------------------------

namespace {

// Finds the first solid in the way of a controller. It leaves out the controller itself, triggers
// and layers that do not meet its own.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsWorld& w, const btCollisionObject* s, int l, btVector3 from, btVector3 to)
        : ClosestConvexResultCallback(from, to), world(w), self(s), layer(l), dir((to - from).normalized()) {}
    const PhysicsWorld& world;
    const btCollisionObject* self;
    int layer;
    btVector3 dir;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        ObjectTag* tag = TagOf(object);
        if (!tag || tag->trigger) return false;
        return world.LayersMeet(layer, tag->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A capsule resting on a floor touches it from the start. Without this test each move
        // along the floor would stop at once.
        if (n.dot(dir) > -1e-4) return m_closestHitFraction; // moving away from it, or along it
        // The normal is in world space now, so the base class is told not to turn it again.
        r.m_hitNormalLocal = n;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
};

// The result of one sweep; fraction 1 without a hit means that the whole way is free.
struct Sweep {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 normal;
};

} // namespace

// Moves the controller in three sweeps: up by the step height, along with sliding, and down again.
// No simulation step is needed; the transform, the Bullet object, isGrounded and velocity are all
// updated before it returns.
void PhysicsWorld::MoveController(CharacterController& controller, Vector3 motion, float dt) {
    ColliderSlot* slot = controller._slot;
    if (!slot) return;
    if (_needsSync) Sync(false);
    // The transform may have been moved without setting _needsSync, so its pose is read again in
    // any case.
    SyncCollider(*slot);
    if (slot->role != ColliderSlot::Role::Own || !slot->object) return; // inactive or disabled: it does not move
    // A convex sweep needs a convex shape; the cast relies on the controller describing one.
    auto* capsule = static_cast<btConvexShape*>(slot->built.shape.get());
    const btCollisionObject* self = slot->object.get();
    const float skin = CharacterController::kSkinWidth;
    auto sweep = [&](Vector3 from, Vector3 to) {
        Sweep s;
        // So short a way has no direction for the callback to work with.
        if ((to - from).sqrMagnitude() < 1e-14f) return s;
        SweepCallback cb(*this, self, slot->layer, Bt(from), Bt(to));
        // The shape is swept upright, whatever the rotation of the object.
        btTransform a = Bt(from, Quaternion::identity()), b = Bt(to, Quaternion::identity());
        _world->convexSweepTest(capsule, a, b, cb);
        if (cb.hasHit()) {
            s.hit = true;
            s.fraction = static_cast<float>(cb.m_closestHitFraction);
            s.normal = Ours(cb.m_hitNormalWorld.normalized());
        }
        return s;
    };
    // Moves from `c` toward `c + delta`, stopping `skin` short of what it meets.
    auto advance = [&](Vector3& c, Vector3 delta, Sweep& s) {
        s = sweep(c, c + delta);
        if (!s.hit) {
            c += delta;
            return;
        }
        float length = delta.magnitude();
        // With a length of 1, a hit at 0.5 and a skin of 0.01, it travels 0.49. The floor of 0
        // keeps it from moving backward when it starts closer than the skin.
        float travel = std::max(length * s.fraction - skin, 0.0f);
        c += delta * (travel / length);
    };

    const WorldFrame frame = slot->frame;
    // The sweeps work with the capsule's centre; only the difference to this start is applied to
    // the transform at the end.
    const Vector3 start = frame.position + frame.rotation * slot->built.offset;
    Vector3 c = start;
    Vector3 horizontal(motion.x, 0.0f, motion.z);
    // The y of a unit normal is the cosine of the slope, so ground is walkable when it is at least
    // this: a limit of 45 degrees gives 0.707.
    float cosLimit = std::cos(controller.slopeLimit() * 3.14159265f / 180.0f);

    // 1. Up by the step height, so that steps up to it are climbed on the way.
    float up = 0.0f;
    Sweep s;
    if (horizontal.sqrMagnitude() > 0.0f && controller.stepOffset() > 0.0f) {
        Vector3 before = c;
        advance(c, Vector3(0, controller.stepOffset(), 0), s);
        // A low ceiling may allow less than the full step. What was really climbed is taken back
        // in the third stage.
        up = c.y - before.y;
    }
    // Kept out of up, so a jump is not undone on the way down.
    if (motion.y > 0.0f) advance(c, Vector3(0, motion.y, 0), s);
    // 2. Along, sliding along walls.
    Vector3 rest = horizontal;
    // Four tries are enough for a few walls in a row and put an end to being sent to and fro in a
    // corner.
    for (int i = 0; i < 4 && rest.sqrMagnitude() > 1e-12f; ++i) {
        Vector3 before = c;
        advance(c, rest, s);
        if (!s.hit) break;
        Vector3 moved = c - before;
        rest = rest - Vector3(moved.x, 0.0f, moved.z);
        // Only the horizontal part of the normal deflects, so walls do not lift or push down.
        Vector3 n(s.normal.x, 0.0f, s.normal.z);
        // A floor or ceiling has no horizontal part and gives no direction to slide in.
        if (n.sqrMagnitude() < 1e-8f) break;
        n = n.normalized();
        float into = Vector3::Dot(rest, n);
        // Takes away what still points into the wall: a rest of (1, 0, 0) against a normal of
        // (-0.6, 0, 0.8) leaves (0.64, 0, 0.48).
        if (into < 0) rest -= n * into;
    }
    // 3. Down by what was climbed plus the fall.
    bool grounded = false;
    // Climbing 0.3 while falling 0.1 sweeps down 0.4, so the controller lands on a step or returns
    // to the old floor.
    float down = up + std::max(-motion.y, 0.0f);
    if (down > 0.0f) {
        advance(c, Vector3(0, -down, 0), s);
        if (s.hit) {
            // The small allowance lets a slope of exactly the limit pass despite rounding.
            if (s.normal.y >= cosLimit - 1e-4f) {
                grounded = true;
            } else { // too steep to stand on: slide down along it with what is left of the fall
                // With 0.4 to go and a hit at 0.25, 0.3 is left; the next line keeps only its part
                // along the slope.
                float left = down * (1.0f - s.fraction);
                Vector3 along = Vector3(0, -left, 0) - s.normal * Vector3::Dot(Vector3(0, -left, 0), s.normal);
                if (along.sqrMagnitude() > 1e-12f) advance(c, along, s);
            }
        }
    } else if (motion.y == 0.0f) {
        // Standing still on the spot: ground below within the skin counts.
        Sweep probe = sweep(c, c + Vector3(0, -2 * skin, 0));
        // advance stops a skin short of the floor, so the probe reaches twice as far.
        grounded = probe.hit && probe.normal.y >= cosLimit - 1e-4f;
    }

    Transform& transform = controller.transform();
    // The shift is added to the transform's own position, as the capsule's centre may lie
    // elsewhere.
    Vector3 newPosition = transform.position() + (c - start);
    transform.SetPosition(newPosition);
    // Read again so that the next SyncCollider finds no difference, and the Bullet object is moved
    // now instead of in the next step.
    slot->frame = controller.Frame();
    slot->object->setWorldTransform(Bt(slot->frame.position + slot->frame.rotation * slot->built.offset, slot->frame.rotation));
    controller._isGrounded = grounded;
    // From the way really covered, so walking against a wall gives a velocity near zero; a dt of 0
    // gives zero instead of a division.
    controller._velocity = dt > 0 ? (c - start) / dt : Vector3::zero();
}

} // namespace engine::detail
