#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Layer.h"

namespace Vortane {

/// The game's collision table over its layers: the pairs of layers whose colliders pass through
/// each other; every other pair meets. Authored in one settings file, {"passThrough": [{"layer1":
/// "HitTrigger", "layer2": "Stage"}, ...]}, layers named as the Layer table spells them. The
/// project context applies it to the physics at start-up, before the first scene loads.
class LayerCollisionTable {
public:
    /// Where the game's table lives (an asset path).
    static constexpr const char* kDefaultPath = "Settings/LayerCollisions";

    /// Loads the table at `assetPath`; throws engine::DataFileException naming the file and the
    /// field when the file is missing, malformed or names a layer the Layer table does not have.
    static std::shared_ptr<LayerCollisionTable> Load(const std::string& assetPath = kDefaultPath);
    /// The table authored in `json`, read from `file` (named in errors).
    static std::shared_ptr<LayerCollisionTable> FromJson(const nlohmann::json& json, const std::string& file);

    /// The pairs that pass through each other, in the file's order.
    const std::vector<std::pair<Layer, Layer>>& passThrough() const noexcept { return _passThrough; }
    /// Whether colliders of `a` and `b` pass through each other under this table (either order).
    bool PassesThrough(std::int32_t a, std::int32_t b) const;

    /// Sets the current runtime's physics to this table: the listed pairs pass through each other,
    /// every other pair of the 32 layers meets. Game thread.
    void Apply() const;

private:
    std::vector<std::pair<Layer, Layer>> _passThrough;
};

} // namespace Vortane
