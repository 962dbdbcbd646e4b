/*
 * Loads the settings asset from its JSON file, by a direct call to Load or through the loader
 * registered with the asset database. Load finds and parses the file, then FromJson fills the
 * records.
 */
#include "Game/ApplicationSettingsAsset.h"

namespace Vortane {
namespace {
// The initialiser is run for its side effect, the registration; the bool only gives it something
// to initialise.
const bool g_loaderRegistered = [] {
    engine::AssetDatabase::RegisterLoader<ApplicationSettingsAsset>(
        [](const std::string& path) -> std::shared_ptr<engine::Asset> { return ApplicationSettingsAsset::Load(path); });
    return true;
}();
} // namespace

std::shared_ptr<ApplicationSettingsAsset> ApplicationSettingsAsset::Load(const std::string& assetPath) {
    const auto file = AuthoredJson::FileOf(assetPath);
    auto asset = FromJson(AuthoredJson::Parse(file), file.string());
    // FromJson is given just the file name, so the asset path is added here.
    asset->assetPath = assetPath;
    return asset;
}

std::shared_ptr<ApplicationSettingsAsset> ApplicationSettingsAsset::FromJson(const nlohmann::json& json,
                                                                             const std::string& file) {
    auto asset = std::make_shared<ApplicationSettingsAsset>();
    asset->name = "ApplicationSettings";
    asset->_settings = ApplicationSettings::FromJson(AuthoredJson(json, file).Record("settings"));
    return asset;
}

} // namespace Vortane
