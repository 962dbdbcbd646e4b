#pragma once
#include <cstdint>

namespace Torvask {

/// Whether the user is in the European Economic Area, as the consent module reports it.
enum class EEAStatus : std::int32_t {
    None = 0,
    InEEA = 1,
    OutsideEEA = 2,
    Unknown = 3,
};

} // namespace Torvask
