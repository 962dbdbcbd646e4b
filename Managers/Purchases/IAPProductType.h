#pragma once
#include <cstdint>

namespace Torvask {

/// Whether a store product can be bought again.
enum class IAPProductType : std::int32_t {
    Consumable = 0,
    NonConsumable = 1,
};

} // namespace Torvask
