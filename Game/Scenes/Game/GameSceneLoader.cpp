/*
 * Starts a load of the game scene, passes the chosen level into its container and waits for the
 * load to finish.
 */
#include "Game/Scenes/Game/GameSceneLoader.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"

namespace Vortane::Scenes::Game {

void GameSceneLoader::InjectFields(engine::Injector& inject) { inject(_sceneLoader); }

engine::Task<std::shared_ptr<engine::SceneLoadOperation>> GameSceneLoader::LoadTask(std::shared_ptr<const LevelVO> level) {
    if (!level) throw engine::ArgumentNullException("level");
    // The callback keeps its own reference to the level, so the caller may drop theirs while the
    // load is running.
    auto operation = _sceneLoader->LoadScene(SceneName, [level](engine::DiContainer& container) {
        container.Bind<const LevelVO>().FromInstance(level);
    });
    co_await *operation;
    co_return operation;
}

} // namespace Vortane::Scenes::Game
