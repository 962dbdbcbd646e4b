#pragma once

namespace engine {

/// Whether a physics query (ray cast) reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal, ///< follow Physics::queriesHitTriggers (false unless changed)
    Ignore,    ///< never report triggers
    Collide,   ///< report triggers like solid colliders
};

} // namespace engine
