/*
 * Keeps modules and their started flags in two maps keyed by concrete class. A request goes
 * through Find and, on a miss, Add, which also registers the module for lifecycle callbacks;
 * InitializeModule later starts it and sets the flag. The two maps must change together, since a
 * module without a flag entry is rejected as unknown.
 */
#include "Managers/Framework/ManagerModuleCache.h"

#include <unordered_map>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Managers/Framework/ManagersBehaviour.h"

namespace Torvask {
namespace {
struct CacheState {
    std::unordered_map<std::type_index, std::unique_ptr<ManagerModule>> moduleCache;
    std::unordered_map<std::type_index, bool> isInitializedModule;
    std::vector<std::unique_ptr<ManagerModule>> forgotten; // kept alive after a reset by the tests
};

CacheState& State() {
    static CacheState state;
    return state;
}
} // namespace

ManagerModule* ManagerModuleCache::Find(std::type_index type) {
    auto& cache = State().moduleCache;
    auto it = cache.find(type);
    return it == cache.end() ? nullptr : it->second.get();
}

ManagerModule* ManagerModuleCache::Add(std::type_index type, std::unique_ptr<ManagerModule> module) {
    ManagerModule* raw = module.get();
    State().moduleCache.emplace(type, std::move(module));
    State().isInitializedModule[type] = false;
    ManagersBehaviour::RegisterCallbackObject(raw);
    return raw;
}

void ManagerModuleCache::InitializeModule(ManagerModule* module) {
    if (!module) throw engine::ArgumentNullException("module");
    // Dereferencing gives the run-time class, the same key GetModule stored, even when the caller
    // holds an interface pointer.
    const std::type_index type = typeid(*module);
    auto& flags = State().isInitializedModule;
    auto it = flags.find(type);
    if (it == flags.end())
        throw engine::ArgumentException("module", "The module cache holds no module of class " + module->ToString() + ".");
    if (it->second) return;
    module->OnInitialize();
    // Looked up afresh because OnInitialize may request other modules, and inserting their flags
    // can rehash the map and invalidate the iterator.
    State().isInitializedModule[type] = true;
}

void ManagerModuleCache::Reset() {
    auto& state = State();
    for (auto& [type, module] : state.moduleCache) state.forgotten.push_back(std::move(module));
    state.moduleCache.clear();
    state.isInitializedModule.clear();
}

} // namespace Torvask
