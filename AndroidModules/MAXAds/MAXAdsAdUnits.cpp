/*
 * Finds Android ad units in the configuration and turns their category texts into AdCategory
 * values. The lookups start from Units, so a missing configuration looks like an empty list to
 * them, and they pass the list index along so that a parse error can name the unit.
 */
#include "AndroidModules/MAXAds/MAXAdsAdUnits.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"

namespace Torvask {
namespace {
std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(blanks);
    // Without this check, text made only of blanks would call substr with npos, which throws
    // std::out_of_range.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
} // namespace

std::vector<std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig>> MAXAdsAdUnits::Units() {
    auto config = AppConfig::Instance();
    if (!config) {
        engine::Debug::LogError("MAXAds: the configuration \"AppConfig\" is missing; no ad unit is configured.");
        return {};
    }
    std::vector<std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig>> units;
    // The aliasing form of shared_ptr points at the unit but shares ownership of the whole
    // configuration, so a returned unit stays valid even when nothing else holds the configuration
    // any more.
    for (const auto& unit : config->MAXAds.Android.AdUnitList)
        units.push_back(std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig>(config, &unit));
    return units;
}

AdCategory MAXAdsAdUnits::ParseCategory(const std::string& text, std::size_t index) {
    // Only the lookup uses the trimmed text; the error message quotes the text as configured,
    // blanks included.
    if (auto category = ParseAdCategory(trim(text))) return *category;
    throw engine::DataFileException("AppConfig", "MAXAds.Android.AdUnitList[" + std::to_string(index) + "].Category",
                                    "\"" + text + "\" names no ad category; generate the ad categories again after changing the units.");
}

std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig> MAXAdsAdUnits::FindAdUnitConfig(AdCategory category) {
    auto units = Units();
    // A bad category ahead of the match throws even though another unit was asked for, while one
    // behind the match goes unnoticed.
    for (std::size_t i = 0; i < units.size(); ++i)
        if (ParseCategory(units[i]->Category, i) == category) return units[i];
    return nullptr;
}

std::shared_ptr<const AppConfig::MAXAdsAdUnitConfig> MAXAdsAdUnits::GetAdUnitConfig(AdCategory category) {
    if (auto unit = FindAdUnitConfig(category)) return unit;
    throw engine::ArgumentException("c", "No Android ad unit has the category " + std::string(AdCategoryName(category)) + ".");
}

std::vector<AdCategory> MAXAdsAdUnits::GetAdCategories(AdType adType) {
    std::vector<AdCategory> categories;
    // The type is compared before the category is parsed, so a bad category on a unit of another
    // type does not throw here.
    auto units = Units();
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i]->AdType == adType) categories.push_back(ParseCategory(units[i]->Category, i));
    return categories;
}

} // namespace Torvask
