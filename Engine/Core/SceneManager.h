#pragma once
#include <string>

namespace engine {

class Scene;

/// Static access to the current runtime's scenes (game thread).
struct SceneManager {
    /// Replaces every loaded scene with `name` in this frame's scene-load phase (single mode).
    static void LoadScene(const std::string& name);
    /// The active scene.
    static Scene& GetActiveScene();
};

} // namespace engine
