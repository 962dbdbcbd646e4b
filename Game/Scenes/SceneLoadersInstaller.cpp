/*
 * Registers the game scene loader as one cached instance, shared by everything the container
 * injects.
 */
#include "Game/Scenes/SceneLoadersInstaller.h"

#include "Engine/Inject/DiContainer.h"
#include "Game/Scenes/Game/GameSceneLoader.h"

namespace Vortane::Scenes {

void SceneLoadersInstaller::InstallBindings() { container().Bind<Game::GameSceneLoader>().AsCached(); }

} // namespace Vortane::Scenes
