/*
 * Keeps loaders by asset type and loaded assets by type and path in one mutex-guarded state. Load
 * answers from the cache or runs the loader and stores its result.
 */
#include "Engine/Core/Asset.h"

#include "Engine/Core/Log.h"

namespace engine {
namespace {
struct AssetState {
    std::mutex mutex;
    std::map<std::type_index, AssetDatabase::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
// Built on first use, so a loader can be registered from another file's static initialisation.
AssetState& State() {
    static AssetState state;
    return state;
}
} // namespace

void AssetDatabase::RegisterLoader(std::type_index type, Loader loader) {
    std::lock_guard lock(State().mutex);
    State().loaders[type] = std::move(loader);
}

std::shared_ptr<Asset> AssetDatabase::Load(std::type_index type, const std::string& path) {
    Loader loader;
    {
        std::lock_guard lock(State().mutex);
        auto cached = State().cache.find({type, path});
        if (cached != State().cache.end()) return cached->second;
        auto it = State().loaders.find(type);
        if (it == State().loaders.end()) {
            Debug::LogError("No loader for assets of type " + std::string(type.name()) + " (asset '" + path + "')");
            return nullptr;
        }
        loader = it->second;
    }
    // Runs with the mutex released, so a loader may call Load for assets it depends on.
    auto asset = loader(path);
    // A failure is not cached; the next request for this path runs the loader again.
    if (!asset) return nullptr;
    asset->assetPath = path;
    std::lock_guard lock(State().mutex);
    State().cache[{type, path}] = asset;
    return asset;
}

void AssetDatabase::DropCache() {
    std::lock_guard lock(State().mutex);
    State().cache.clear();
}

} // namespace engine
