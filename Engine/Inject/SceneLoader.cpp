#include "Engine/Inject/SceneLoader.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Runtime.h"

namespace engine {

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadScene(const std::string& sceneName, ExtraBindings extraBindings) {
    if (!_runtime.HasScene(sceneName))
        throw ArgumentException("sceneName", "Scene '" + sceneName + "' has not been registered.");
    auto replaced = TakePending();
    auto operation = std::make_shared<SceneLoadOperation>(sceneName);
    _pending = Request{operation, std::move(extraBindings)};
    _runtime.LoadScene(sceneName);
    if (replaced) replaced->operation->Cancel();
    return operation;
}

std::optional<SceneLoader::Request> SceneLoader::TakePending() {
    auto request = std::move(_pending);
    _pending.reset();
    return request;
}

} // namespace engine
