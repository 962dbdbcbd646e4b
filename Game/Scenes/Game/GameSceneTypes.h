#pragma once

namespace Vortane::Scenes::Game {

/// The game scene's own components (its loop, installers, camera, goal, combo counter and the UI
/// panels), registered for loading from scene and template files by type name.
struct GameSceneTypes {
    /// Registers them. Start-up; calling again does no harm.
    static void Register();
};

} // namespace Vortane::Scenes::Game
