#pragma once
#include <memory>
#include <string>

#include "Engine/Inject/SceneLoadOperation.h"

namespace engine {

class Runtime;

/// Loads scenes by name with extra bindings for the new scene's container. One per project
/// context, bound in its container. Game thread.
class SceneLoader {
public:
    /// Extra bindings, made in the new scene context's container before its installers run.
    using ExtraBindings = SceneLoadOperation::ExtraBindings;

    /// A loader of `runtime`'s scenes; the runtime outlives it.
    explicit SceneLoader(Runtime& runtime) : _runtime(runtime) {}

    /// Asks for `sceneName` to replace every loaded scene (single mode) in this frame's scene-load
    /// phase, with `extraBindings` in place before the new scene's installers run. The operation is
    /// the runtime's record of the load: it completes once the new scene's context has run; a load
    /// replaced by another (through this loader or the runtime) before it happens ends cancelled.
    /// Throws ArgumentException("sceneName") for a scene that is not registered (nothing changes then).
    std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& sceneName, ExtraBindings extraBindings = {});

private:
    Runtime& _runtime;
};

} // namespace engine
