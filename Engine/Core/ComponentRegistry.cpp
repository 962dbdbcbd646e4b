/*
 * Keeps one process-wide map from type names to component factories, with a mutex held around each
 * access to the map.
 */
#include "Engine/Core/ComponentRegistry.h"

#include <map>
#include <mutex>

namespace engine {
namespace {
struct RegistryState {
    std::mutex mutex;
    std::map<std::string, std::function<std::unique_ptr<Component>()>> factories;
};
RegistryState& State() {
    // Built on first use, so a registration made during static initialisation also finds it ready.
    static RegistryState state;
    return state;
}
} // namespace

void ComponentRegistry::Register(const std::string& typeName, std::function<std::unique_ptr<Component>()> factory) {
    std::lock_guard lock(State().mutex);
    State().factories[typeName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    std::function<std::unique_ptr<Component>()> factory;
    {
        std::lock_guard lock(State().mutex);
        auto it = State().factories.find(typeName);
        if (it == State().factories.end()) return nullptr;
        // Copied so that the call below runs unlocked: a factory may use the registry itself
        // without locking the mutex twice.
        factory = it->second;
    }
    return factory();
}

bool ComponentRegistry::Contains(const std::string& typeName) {
    std::lock_guard lock(State().mutex);
    return State().factories.count(typeName) != 0;
}

} // namespace engine
