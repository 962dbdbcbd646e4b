#pragma once
#include <limits>

#include "Engine/Math/Vector3.h"
#include "Engine/Physics/QueryTriggerInteraction.h"
#include "Engine/Physics/RaycastHit.h"

namespace engine {

/// The physics of the current runtime: gravity, the layer collision table and ray casts. Each
/// runtime has its own world, made when its first collider or body awakes; the world steps once
/// per fixed step (FramePhase::FixedUpdate, after the behaviours' FixedUpdate). Game thread.
struct Physics {
    /// Every layer.
    static constexpr int kAllLayers = -1;
    /// Layer 2, which default ray casts leave out.
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer except kIgnoreRaycastLayer: the default mask of ray casts.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    /// Rays longer than this (world units) are cut to it.
    static constexpr float kMaxRayDistance = 1.0e5f;

    /// Gravity, m/s² (default 0, -9.81, 0).
    static Vector3 gravity();
    /// Sets gravity; ArgumentException("gravity") when not finite.
    static void SetGravity(const Vector3& gravity);
    /// Whether ray casts report trigger colliders when they do not say (default false).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// Casts a ray from `origin` along `direction` (normalised here) up to `maxDistance` against the
    /// colliders on the layers of `layerMask`, and stores the nearest hit in `hit`. Triggers count only as
    /// `triggers` says (by default they do not), a collider that contains `origin` is never hit
    /// (a ray from inside a body passes out of it), and a non-convex mesh is hit on its front
    /// faces only. A zero-length or non-finite direction, a non-finite origin and a negative or
    /// NaN distance hit nothing. Colliders stand where the last step, or their creation, left them.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, without the hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Makes colliders of `layer1` and `layer2` pass through each other (true) or meet (false, the
    /// default for every pair). ArgumentOutOfRangeException("layer1"/"layer2") outside 0..31.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    /// Whether the two layers pass through each other; same errors.
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Takes up transform changes made by code now instead of at the next step (for queries).
    static void SyncTransforms();
};

} // namespace engine
