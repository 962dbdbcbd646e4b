#pragma once

namespace Vortane::Scenes::Game {

/// The components of enemies and sliceable props, registered for loading from templates by type name.
struct EnemyTypes {
    /// Registers Enemy, StandingEnemy, EnemyController, EnemyInstaller, EnemyBlower, EnemyCutter,
    /// EnemyGroup and RecursiveCutterTarget, with the engine's components
    /// their templates are built of. Start-up; calling again does no harm.
    static void Register();
};

} // namespace Vortane::Scenes::Game
