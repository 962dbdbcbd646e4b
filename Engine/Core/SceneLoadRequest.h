#pragma once
#include <string>

namespace engine {

/// One scene load asked for: the record of that load from the ask until it has happened, shared by
/// whoever asked (Runtime::LoadScene, the scene loader of the injection layer) and SceneLoading,
/// which carries it out. Askers that want more than the load itself derive from it. Game thread.
class SceneLoadRequest {
public:
    /// A load of the scene registered as `sceneName`.
    explicit SceneLoadRequest(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    virtual ~SceneLoadRequest() = default;
    SceneLoadRequest(const SceneLoadRequest&) = delete;
    SceneLoadRequest& operator=(const SceneLoadRequest&) = delete;

    /// The scene asked for.
    const std::string& sceneName() const noexcept { return _sceneName; }

    /// Another load took this one's place before it happened; it will not happen. Called once, by
    /// SceneLoading, after the new load is in place.
    virtual void OnReplaced() {}

private:
    std::string _sceneName;
};

} // namespace engine
