#pragma once
#include <string>

namespace engine {
class Runtime;
class Scene;
} // namespace engine

namespace Vortane::Tests {

/// The hand-check scene of the timeline playback controller: a PlayableDirectorPlayerTester with a
/// 3 s timeline (a canvas-group fade of a panel), its tween target, its time label and a button
/// per test action. Registered as "PlayableDirectorPlayerTester" (hold wrap mode), and with
/// "Loop" or "None" appended for the other wrap modes. Game thread.
struct PlayableDirectorPlayerTesterScene {
    /// The scene name (hold wrap mode).
    static constexpr const char* kName = "PlayableDirectorPlayerTester";
    /// Registers the three scenes with `runtime` (and the foundation's types).
    static void Register(engine::Runtime& runtime);
};

} // namespace Vortane::Tests
