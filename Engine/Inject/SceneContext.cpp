/*
 * Runs a scene's context under the project container, then injects the scene's roots. Awake only
 * ensures the project context exists, because its load handler is what calls Run.
 */
#include "Engine/Inject/SceneContext.h"

#include <vector>

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/ProjectContext.h"

namespace engine {

void SceneContext::Awake() { ProjectContext::Instance(); }

void SceneContext::Run(const std::function<void(DiContainer&)>& extraBindings) {
    Install(ProjectContext::Instance().container(), extraBindings);
    std::vector<SceneObject*> roots;
    for (auto& root : sceneObject().scene().roots()) roots.push_back(root.get());
    container()->InjectHierarchies(roots);
}

} // namespace engine
