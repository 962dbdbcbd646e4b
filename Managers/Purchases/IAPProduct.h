#pragma once
#include <cstdint>

namespace Torvask {

/// The game's store products; this game sells none yet.
enum class IAPProduct : std::int32_t {
    None = 0,
};

} // namespace Torvask
