/*
 * Installs the child container, then injects from it, passing itself so the walk descends.
 */
#include "Engine/Inject/ObjectContext.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"

namespace engine {

void ObjectContext::Run(const std::shared_ptr<DiContainer>& parent) {
    Install(parent, {});
    container()->InjectHierarchies({&sceneObject()}, this);
}

} // namespace engine
