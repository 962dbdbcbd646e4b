#pragma once
#include <exception>
#include <string>

#include "Engine/Async/CompletionSource.h"

namespace engine {

/// One scene load asked of the SceneLoader: done once the scene has loaded and its context has run,
/// or once it failed or was replaced by another load. Game thread.
class SceneLoadOperation {
public:
    /// A load of `sceneName`, not yet done.
    explicit SceneLoadOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    /// The scene asked for.
    const std::string& sceneName() const noexcept { return _sceneName; }
    /// Whether the load has ended (loaded, failed or replaced).
    bool isDone() const { return _done.IsCompleted(); }
    /// Awaits the end of the load: resumes once the scene has loaded and its context has run;
    /// rethrows the error that stopped the scene's context; throws OperationCanceledException when
    /// another load replaced this one before it happened.
    CompletionSource<>::Awaiter operator co_await() const { return _done.operator co_await(); }

    /// Marks the load finished (the scene loader and the project context call these).
    void Complete() { _done.TrySetResult(); }
    /// Marks the load failed with `error`.
    void Fail(std::exception_ptr error) { _done.TrySetException(std::move(error)); }
    /// Marks the load replaced by another one.
    void Cancel() { _done.TrySetCanceled(); }

private:
    std::string _sceneName;
    CompletionSource<> _done;
};

} // namespace engine
