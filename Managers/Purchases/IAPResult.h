#pragma once
#include <cstdint>

namespace Torvask {

/// How a purchase ended.
enum class IAPResult : std::int32_t {
    Succeed = 0,
    Failed = 1,
    Cancelled = 2,
};

} // namespace Torvask
