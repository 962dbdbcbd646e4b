/*
 * Checks the name against the runtime first, then builds one operation that the runtime and the
 * caller share, so the caller can follow the load it asked for.
 */
#include "Engine/Inject/SceneLoader.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Runtime.h"

namespace engine {

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadScene(const std::string& sceneName, ExtraBindings extraBindings) {
    if (!_runtime.HasScene(sceneName))
        throw ArgumentException("sceneName", "Scene '" + sceneName + "' has not been registered.");
    auto operation = std::make_shared<SceneLoadOperation>(sceneName, std::move(extraBindings));
    _runtime.LoadScene(operation);
    return operation;
}

} // namespace engine
