#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"

namespace engine {

/// A loaded scene: a name and its root objects, which it owns.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// The scene's name.
    const std::string& name() const noexcept { return _name; }
    /// The root objects, in order.
    const std::vector<std::unique_ptr<SceneObject>>& roots() const noexcept { return _roots; }
    /// The first root object named `name`, or null.
    SceneObject* FindRoot(const std::string& name) const;
    /// Every component of type T in the scene, depth first over the roots.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : _roots)
            for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Runtime;
    friend class BehaviourScheduler;
    friend class SceneLoading;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

} // namespace engine
