#pragma once
#include <memory>

#include "Engine/Async/Task.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SceneLoadOperation.h"
#include "Engine/Inject/SceneLoader.h"
#include "Game/LevelVO.h"

namespace engine {
class Injector;
}

namespace Vortane::Scenes::Game {

/// Loads the scene "Game" for one level; every level load goes through it. One cached instance,
/// made and injected by the container, in a context that both scenes see. Game thread.
class GameSceneLoader : public engine::Injectable {
public:
    /// The game scene's name.
    static constexpr const char* SceneName = "Game";

    /// Injects the scene loader of the project context.
    void InjectFields(engine::Injector& inject) override;

    /// Loads "Game" afresh in single mode, with `level` bound as the new scene container's LevelVO
    /// before the scene's installers run. Returns at once; the task completes with the load once the
    /// scene has loaded and its context has run. A null `level` fails the task with
    /// ArgumentNullException("level") and loads nothing.
    engine::Task<std::shared_ptr<engine::SceneLoadOperation>> LoadTask(std::shared_ptr<const LevelVO> level);

private:
    std::shared_ptr<engine::SceneLoader> _sceneLoader;
};

} // namespace Vortane::Scenes::Game
