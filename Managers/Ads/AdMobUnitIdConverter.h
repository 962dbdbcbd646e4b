#pragma once
#include <string>

#include "Managers/GeneratedScripts/AdCategory.h"

namespace Torvask {

/// Maps an ad category to another ad network's unit id. Holds no entries in this game.
class AdMobUnitIdConverter {
public:
    AdMobUnitIdConverter() = delete;
    /// The unit id stored for `category`; throws ArgumentException("category") when none is stored.
    static std::string ToUnitIdString(AdCategory category);
};

} // namespace Torvask
