/*
 * Reads the level catalogue from JSON and hands it out as a shared, immutable LevelMastersVO. Load
 * finds and parses the file, FromJson fills the entries and the seed, and masters() builds the
 * catalogue from them when first asked.
 */
#include "Game/LevelMastersAsset.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Game/AuthoredJson.h"

namespace Vortane {
namespace {
// The flag exists for its initializer, which registers the loader during static initialisation.
const bool g_loaderRegistered = [] {
    engine::AssetDatabase::RegisterLoader<LevelMastersAsset>(
        [](const std::string& path) -> std::shared_ptr<engine::Asset> { return LevelMastersAsset::Load(path); });
    return true;
}();
} // namespace

std::shared_ptr<const LevelMastersVO> LevelMastersAsset::masters() const {
    // Kept in a mutable member, so later calls return the same object until OutputIndexes resets
    // it.
    if (!_masters) {
        std::vector<LevelMastersVO::Entry> entries;
        entries.reserve(_levels.size());
        for (const auto& level : _levels) entries.push_back(level.master());
        _masters = std::make_shared<const LevelMastersVO>(std::move(entries), _shuffleSeed);
    }
    return _masters;
}

void LevelMastersAsset::OutputIndexes(std::int32_t upto) {
    _masters.reset();
    const auto catalogue = masters();
    std::string message;
    for (std::int32_t n = 1; n <= upto; ++n) {
        if (!message.empty()) message += '\n';
        // Level numbers start at 1 and progression indexes at 0, hence n - 1: the first line is
        // "Level1 -> 0".
        message += "Level" + std::to_string(n) + " -> " +
                   std::to_string(LevelMastersVO::Clamp(n - 1, catalogue->Count(), catalogue->shuffleSeed));
    }
    engine::Debug::Log(message);
}

std::shared_ptr<LevelMastersAsset> LevelMastersAsset::Load(const std::string& assetPath) {
    const auto file = AuthoredJson::FileOf(assetPath);
    auto asset = FromJson(AuthoredJson::Parse(file), file.string());
    // Set here because FromJson knows the file but not the asset path.
    asset->assetPath = assetPath;
    return asset;
}

std::shared_ptr<LevelMastersAsset> LevelMastersAsset::FromJson(const nlohmann::json& json, const std::string& file) {
    const AuthoredJson fields(json, file);
    auto asset = std::make_shared<LevelMastersAsset>();
    asset->name = "LevelMasters";
    fields.Read("shuffleSeed", asset->_shuffleSeed, 1);
    for (const auto& entry : fields.List("levels")) asset->_levels.push_back(LevelMasterAsset::FromJson(entry));
    // An empty catalogue is refused at load, since Pick would have no entry to return for any
    // index.
    if (asset->_levels.empty()) fields.Fail("levels", "the catalogue holds no level; it needs at least one");
    return asset;
}

} // namespace Vortane
