#pragma once
#include <exception>
#include <functional>
#include <string>

#include "Engine/Async/CompletionSource.h"
#include "Engine/Core/SceneLoadRequest.h"

namespace engine {

class DiContainer;

/// One scene load asked of the SceneLoader: the runtime's record of that load, carrying the extra
/// bindings for the new scene's container, and done once the scene has loaded and its context has
/// run, or once it failed or was replaced by another load. Game thread.
class SceneLoadOperation final : public SceneLoadRequest {
public:
    /// Extra bindings, made in the new scene context's container before its installers run.
    using ExtraBindings = std::function<void(DiContainer&)>;

    /// A load of `sceneName` with `extraBindings` (may be empty), not yet done.
    explicit SceneLoadOperation(std::string sceneName, ExtraBindings extraBindings = {})
        : SceneLoadRequest(std::move(sceneName)), _extraBindings(std::move(extraBindings)) {}

    /// The bindings the new scene's context makes before its installers (may be empty).
    const ExtraBindings& extraBindings() const noexcept { return _extraBindings; }
    /// Whether the load has ended (loaded, failed or replaced).
    bool isDone() const { return _done.IsCompleted(); }
    /// Awaits the end of the load: resumes once the scene has loaded and its context has run;
    /// rethrows the error that stopped the scene's context; throws OperationCanceledException when
    /// another load replaced this one before it happened.
    CompletionSource<>::Awaiter operator co_await() const { return _done.operator co_await(); }

    /// Marks the load finished (the project context, once the scene's context has run).
    void Complete() { _done.TrySetResult(); }
    /// Marks the load failed with `error` (the project context, when the scene's context failed).
    void Fail(std::exception_ptr error) { _done.TrySetException(std::move(error)); }
    /// Marks the load replaced by another one.
    void Cancel() { _done.TrySetCanceled(); }
    /// Another load took this one's place: it ends cancelled. Called by SceneLoading.
    void OnReplaced() override { Cancel(); }

private:
    ExtraBindings _extraBindings;
    CompletionSource<> _done;
};

} // namespace engine
