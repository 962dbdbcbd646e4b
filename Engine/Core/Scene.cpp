/*
 * Frees a scene's root objects from last to first and finds roots by name.
 */
#include "Engine/Core/Scene.h"

namespace engine {

Scene::~Scene() {
    while (!_roots.empty()) _roots.pop_back();
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (auto& root : _roots)
        if (root->name() == name) return root.get();
    return nullptr;
}

} // namespace engine
