#pragma once
#include <functional>

#include "Engine/Inject/Context.h"

namespace engine {

/// The context of one scene: its container is a child of the project context's, and every object of
/// its scene, active or not, is injected from it. A scene context in a loaded scene runs by itself
/// once the scene has been built, before any of the scene's Start; the objects that persist across
/// loads are not the scene's.
class SceneContext final : public Context {
    ENGINE_COMPONENT(SceneContext)
public:
    /// Runs the context now with `extraBindings` made before its installers. Needed only for a scene
    /// built outside a load; throws InvalidOperationException when it has run already, and an
    /// installer's or a binding's error reaches the caller.
    void Run(const std::function<void(DiContainer&)>& extraBindings = {});

protected:
    /// Makes sure the project context exists, so that the scene load runs this context.
    void Awake() override;
};

} // namespace engine
