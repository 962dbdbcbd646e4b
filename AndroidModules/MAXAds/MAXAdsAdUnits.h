#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Managers/Ads/AdType.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/GeneratedScripts/AdCategory.h"

namespace Torvask {

/// Lookups over the configuration's Android ad units (AppConfig MAXAds.Android.AdUnitList), shared
/// by the ads module and its plugin. Any thread once the configuration is loaded.
class MAXAdsAdUnits {
public:
    MAXAdsAdUnits() = delete;

    /// The Android units, in configuration order (empty, with an error line, when the configuration
    /// is missing).
    static std::vector<std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig>> Units();
    /// The category named by `text` (blanks around it ignored, exact case); throws DataFileException
    /// naming the unit's field (`index` in the list) when it names no AdCategory member.
    static AdCategory ParseCategory(const std::string& text, std::size_t index);
    /// The first unit whose category is `category`; ArgumentException (parameter "c") when none has
    /// it. Units are parsed in list order up to the match.
    static std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig> GetAdUnitConfig(AdCategory category);
    /// As GetAdUnitConfig, but null when no unit has `category`.
    static std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig> FindAdUnitConfig(AdCategory category);
    /// The categories of the units of `adType`, in list order, duplicates included.
    static std::vector<AdCategory> GetAdCategories(AdType adType);
};

} // namespace Torvask
