#pragma once

namespace Vortane::Scenes::Game {

/// The player's components, registered for loading from templates by type name.
struct PlayerTypes {
    /// Registers Player, PlayerInstaller, PlayerCharacter, PlayerController, PlayerAttacker,
    /// PlayerTimeline, the two sensors and PlayerAutoAttackTarget, with the engine's components their
    /// template is built of. Start-up; calling again does no harm.
    static void Register();
};

} // namespace Vortane::Scenes::Game
