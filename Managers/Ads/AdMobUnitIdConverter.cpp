/*
 * Looks up unit ids in a table built empty on first use, so every lookup currently ends in the
 * exception.
 */
#include "Managers/Ads/AdMobUnitIdConverter.h"

#include <map>

#include "Engine/Errors/Exceptions.h"

namespace Torvask {
namespace {
const std::map<AdCategory, std::string>& dict() {
    static const std::map<AdCategory, std::string> units;
    return units;
}
} // namespace

std::string AdMobUnitIdConverter::ToUnitIdString(AdCategory category) {
    auto it = dict().find(category);
    // Throwing keeps a missing id from passing as an empty string.
    if (it == dict().end())
        throw engine::ArgumentException("category", "No unit id is stored for the ad category " +
                                                        std::string(AdCategoryName(category)) + ".");
    return it->second;
}

} // namespace Torvask
