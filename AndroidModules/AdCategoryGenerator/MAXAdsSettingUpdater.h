#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AndroidModules/AdCategoryGenerator/AppConfigUpdater.h"

namespace Torvask {

/// Writes the AdCategory enumeration (Managers/GeneratedScripts/AdCategory.h) from the Category
/// names of the configuration's ad-unit lists: one conditional block per platform, iOS first, then
/// Android, each with the names of its own list in list order (values from 0). The desktop build,
/// which runs the Android back ends, compiles the Android block. Names are trimmed; missing or
/// empty ones are skipped, one repeated within its list is written once, and a name that is no C++
/// identifier is an error. The file is replaced atomically, once the whole text has been built.
class MAXAdsSettingUpdater final : public AppConfigUpdater {
public:
    /// The generated file, relative to the repository root.
    static constexpr const char* adCategoryCsFilePath = "Managers/GeneratedScripts/AdCategory.h";
    /// The condition of the iOS block: the iOS build defines VORTANE_PLATFORM_IOS.
    static constexpr const char* iosCondition = "defined(VORTANE_PLATFORM_IOS)";
    /// The condition of the Android block: the Android build, and every build that is not iOS.
    static constexpr const char* androidCondition = "defined(VORTANE_PLATFORM_ANDROID) || !defined(VORTANE_PLATFORM_IOS)";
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
