/*
 * Loads a resource and lets only a JSON object through, so that FromJson gets a node with named
 * fields; an array or a bare number is logged and gives nullopt.
 */
#include "Managers/Config/ConfigAsset.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"

namespace Torvask {

std::optional<nlohmann::json> LoadConfigObject(const std::string& resource) {
    auto json = engine::Resources::LoadJson(resource);
    if (!json) {
        engine::Debug::LogWarning("Configuration '" + resource + "' is unavailable; the code defaults apply.");
        return std::nullopt;
    }
    if (!json->is_object()) {
        engine::Debug::LogError("Configuration '" + resource + "' is not a JSON object; the code defaults apply.");
        return std::nullopt;
    }
    return json;
}

} // namespace Torvask
