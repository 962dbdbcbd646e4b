#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Asset.h"
#include "Game/ApplicationSettings.h"

namespace Vortane {

/// The one settings asset of the game: a JSON file under assets/ holding {"settings": {...}},
/// every absent field taking its code default. Also loadable through engine::AssetDatabase.
class ApplicationSettingsAsset final : public engine::Asset {
public:
    /// Where the game's settings asset lives (an asset path).
    static constexpr const char* kDefaultPath = "Settings/ApplicationSettings";

    /// The settings records.
    const ApplicationSettings& settings() const noexcept { return _settings; }

    /// Loads the asset at `assetPath`; throws engine::DataFileException naming the file and the
    /// field when the file is missing, malformed or holds a bad value.
    static std::shared_ptr<ApplicationSettingsAsset> Load(const std::string& assetPath = kDefaultPath);
    /// The asset authored in `json`, read from `file` (named in errors).
    static std::shared_ptr<ApplicationSettingsAsset> FromJson(const nlohmann::json& json, const std::string& file);

private:
    ApplicationSettings _settings;
};

} // namespace Vortane
