#pragma once
#include <cmath>
#include <cstdint>

namespace Torvask {

/// An exact base-10 amount: `mantissa` x 10^-`scale` (a price of 1.99 is {199, 2}).
struct Decimal {
    std::int64_t mantissa = 0;
    /// Digits after the decimal point, 0 or more.
    std::int32_t scale = 0;

    /// The nearest double.
    double ToDouble() const { return static_cast<double>(mantissa) / std::pow(10.0, scale); }
    bool operator==(const Decimal&) const = default;
};

} // namespace Torvask
