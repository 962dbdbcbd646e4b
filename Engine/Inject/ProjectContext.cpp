/*
 * Creates the runtime's persistent context and ties it to scene loading. Create builds the object,
 * lets setup add installers and runs the context, while Awake subscribes to scene loads and
 * OnDestroy unsubscribes. From then on control arrives through OnSceneLoaded, which runs the new
 * scene's context and reports the outcome to the load operation.
 */
#include "Engine/Inject/ProjectContext.h"

#include <exception>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SceneLoader.h"

namespace engine {

ProjectContext& ProjectContext::Create(const std::function<void(ProjectContext&)>& setup) {
    if (Find()) throw InvalidOperationException("The project context exists already.");
    auto& runtime = Runtime::Current();
    SceneObject* object = SceneObject::Create(ObjectName);
    // Find searches only the persistent scene's roots, so this comes before setup and Run, where a
    // call to Instance must find this context.
    runtime.DontDestroyOnLoad(*object);
    auto* context = object->AddComponent<ProjectContext>();
    // Setup comes before Run because AddInstaller throws once the context has run.
    if (setup) setup(*context);
    context->Run();
    return *context;
}

ProjectContext& ProjectContext::Instance() {
    if (auto* context = Find()) return *context;
    return Create();
}

ProjectContext* ProjectContext::Find() {
    auto* runtime = Runtime::TryCurrent();
    if (!runtime) return nullptr;
    for (auto& root : runtime->persistentScene().roots())
        if (auto* context = root->GetComponent<ProjectContext>()) return context;
    return nullptr;
}

void ProjectContext::Awake() {
    _runtime = &Runtime::Current();
    _sceneLoadedId = _runtime->AddSceneLoaded([this](Scene& scene) { OnSceneLoaded(scene); });
}

void ProjectContext::OnDestroy() {
    if (_runtime) _runtime->RemoveSceneLoaded(_sceneLoadedId);
    Context::OnDestroy();
}

void ProjectContext::Run() {
    _sceneLoader = std::make_shared<SceneLoader>(Runtime::Current());
    auto loader = _sceneLoader;
    Install(nullptr, [loader](DiContainer& container) { container.Bind<SceneLoader>().FromInstance(loader); });
    container()->InjectHierarchy(sceneObject());
}

void ProjectContext::OnSceneLoaded(Scene& scene) {
    // The load that built `scene`: an operation of the scene loader carries the extra bindings.
    auto operation = std::dynamic_pointer_cast<SceneLoadOperation>(_runtime->sceneLoading().current());
    auto contexts = scene.FindObjectsOfType<SceneContext>(true);
    if (contexts.size() > 1)
        Debug::LogWarning("Scene '" + scene.name() + "' has more than one SceneContext; only the first runs.");
    try {
        // A context already run by hand is left alone, since a second run would throw. Without an
        // operation of the scene loader there are no extra bindings to pass.
        if (!contexts.empty() && !contexts.front()->hasRun())
            contexts.front()->Run(operation ? operation->extraBindings() : SceneLoader::ExtraBindings{});
    } catch (const std::exception& e) {
        // Its components were never injected: none of them may run.
        for (auto& root : scene.roots()) root->SetActive(false);
        Debug::LogError("Scene '" + scene.name() + "' could not start, its objects stay inactive: " + e.what());
        if (operation) operation->Fail(std::current_exception());
        return;
    }
    // Reached also when the scene has no context, so its awaiters still resume.
    if (operation) operation->Complete();
}

} // namespace engine
