#pragma once

namespace engine {
class Runtime;
}

namespace Vortane {

/// The name of the scene the game starts in.
inline constexpr const char* InitializeSceneName = "Initialize";

/// Registers the game's scenes (the start-up scene and "Game") and its before-first-scene hooks with
/// `runtime`: the consent gate's start, then the project context with its installers. The caller
/// then loads InitializeSceneName. Call once per runtime, before the first scene load.
void Bootstrap(engine::Runtime& runtime);

/// Registers the engine's and the game's components and asset loaders for loading from scene and
/// template files by type name. Bootstrap does it first; calling again does no harm.
void RegisterComponents();

} // namespace Vortane
