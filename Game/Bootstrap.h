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

} // namespace Vortane
