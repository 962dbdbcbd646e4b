#pragma once
#include <functional>
#include <memory>

#include "Engine/Inject/Context.h"

namespace engine {

class Runtime;
class Scene;
class SceneLoader;

/// The context of the whole run: one per runtime, on a persistent root object; the parent of every
/// scene context. Its container binds the SceneLoader. After each scene load it runs the new scene's
/// SceneContext with the extra bindings the loader was given, then completes the load operation; a
/// scene whose context fails is left with every root inactive, so that nothing uninjected runs.
class ProjectContext final : public Context {
    ENGINE_COMPONENT(ProjectContext)
public:
    /// Name of the project context's object.
    static constexpr const char* ObjectName = "ProjectContext";

    /// Makes the current runtime's project context on a new persistent root object, lets `setup` add
    /// its installers (components of that object, each appended with AddInstaller), then runs it.
    /// Throws InvalidOperationException when the runtime has one already; an installer's error
    /// reaches the caller, and the context stays without the bindings it did not make.
    static ProjectContext& Create(const std::function<void(ProjectContext&)>& setup = {});
    /// The current runtime's project context, made without installers when it has none yet.
    static ProjectContext& Instance();
    /// The current runtime's project context, or null.
    static ProjectContext* Find();

    /// The scene loader bound in this context's container; null until the context has run.
    const std::shared_ptr<SceneLoader>& sceneLoader() const noexcept { return _sceneLoader; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Run();
    void OnSceneLoaded(Scene& scene);

    std::shared_ptr<SceneLoader> _sceneLoader;
    Runtime* _runtime = nullptr;
    int _sceneLoadedId = 0;
};

} // namespace engine
