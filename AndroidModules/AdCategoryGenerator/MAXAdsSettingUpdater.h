#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AndroidModules/AdCategoryGenerator/AppConfigUpdater.h"

namespace Torvask {

/// Writes the AdCategory enumeration (Managers/GeneratedScripts/AdCategory.h) from the Category
/// names of both ad-unit lists of the configuration: the Android units first, in list order, then
/// iOS names the Android list does not have. Names are trimmed; missing or empty ones are skipped,
/// repeated ones written once, and a name that is no C++ identifier is an error. The file is
/// replaced atomically, and only once the whole text has been built.
class MAXAdsSettingUpdater final : public AppConfigUpdater {
public:
    /// The generated file, relative to the repository root.
    static constexpr const char* adCategoryCsFilePath = "Managers/GeneratedScripts/AdCategory.h";
    /// The configuration, relative to the repository root.
    static constexpr const char* appConfigFilePath = "assets/Resources/AppConfig.json";

    /// A generator for the repository at `root`.
    explicit MAXAdsSettingUpdater(std::filesystem::path root);

    /// Reads the configuration and writes the enumeration. Throws DataFileException for a bad
    /// configuration (the old file is kept) and std::runtime_error when the file cannot be written.
    void Update() override;

    /// The enumeration's source for the parsed configuration `config` (read from `file`); notes about
    /// skipped and repeated names are appended to `notes`. Throws DataFileException for a name that
    /// is no identifier.
    static std::string EnumText(const nlohmann::json& config, const std::string& file, std::vector<std::string>& notes);
    /// Notes of the last Update (skipped and repeated names).
    const std::vector<std::string>& notes() const noexcept { return _notes; }

private:
    void createEnumClass();
    std::filesystem::path _root;
    std::vector<std::string> _notes;
};

} // namespace Torvask
