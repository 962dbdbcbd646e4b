#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Inject/SceneLoadOperation.h"

namespace engine {

class DiContainer;
class Runtime;

/// Loads scenes by name with extra bindings for the new scene's container. One per project
/// context, bound in its container. Game thread.
class SceneLoader {
public:
    /// Extra bindings, made in the new scene context's container before its installers run.
    using ExtraBindings = std::function<void(DiContainer&)>;

    /// A loader of `runtime`'s scenes; the runtime outlives it.
    explicit SceneLoader(Runtime& runtime) : _runtime(runtime) {}

    /// Asks for `sceneName` to replace every loaded scene (single mode) in this frame's scene-load
    /// phase, with `extraBindings` in place before the new scene's installers run. The operation
    /// completes once the new scene's context has run; a request replaced by another load before it
    /// happens ends cancelled. Throws ArgumentException("sceneName") for a scene that is not
    /// registered (nothing changes then).
    std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& sceneName, ExtraBindings extraBindings = {});

    /// A request waiting for its load.
    struct Request {
        std::shared_ptr<SceneLoadOperation> operation;
        ExtraBindings extraBindings;
    };
    /// Takes the waiting request, if any (the project context does, when a scene has loaded).
    std::optional<Request> TakePending();

private:
    Runtime& _runtime;
    std::optional<Request> _pending;
};

} // namespace engine
