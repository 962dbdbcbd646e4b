/*
 * Static front of the current runtime's PhysicsWorld, with no state of its own. Getters, ray casts
 * and SyncTransforms use TryCurrent and fall back to a default answer when there is no world; the
 * setters go through Current. Arguments checked here are checked before the world is looked up, so
 * a bad one throws either way.
 */
#include "Engine/Physics/Physics.h"

#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Physics/detail/PhysicsWorld.h"

namespace engine {
namespace {

// The range matches the 32 bits of a layer mask: 31 passes, 32 throws.
void CheckLayer(int layer, const char* name) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException(name, "A layer lies in 0..31, not " + std::to_string(layer) + ".");
}

} // namespace

Vector3 Physics::gravity() {
    auto* world = detail::PhysicsWorld::TryCurrent();
    return world ? world->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& gravity) {
    if (!detail::IsFinite(gravity)) throw ArgumentException("gravity", "Gravity must be finite.");
    detail::PhysicsWorld::Current().SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    auto* world = detail::PhysicsWorld::TryCurrent();
    return world && world->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool value) { detail::PhysicsWorld::Current().SetQueriesHitTriggers(value); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared first, so that without a world the caller does not read a hit left from an earlier
    // cast.
    hit = RaycastHit{};
    auto* world = detail::PhysicsWorld::TryCurrent();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    // The world stores the opposite sense, whether layers meet, so the flag is inverted here and
    // again in GetIgnoreLayerCollision.
    detail::PhysicsWorld::Current().SetLayersMeet(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    auto* world = detail::PhysicsWorld::TryCurrent();
    // Without a world the answer is false, in line with the default that every pair meets.
    return world && !world->LayersMeet(layer1, layer2);
}

void Physics::SyncTransforms() {
    if (auto* world = detail::PhysicsWorld::TryCurrent()) world->Sync(false);
}

} // namespace engine
