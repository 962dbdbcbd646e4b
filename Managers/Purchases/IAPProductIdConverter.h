#pragma once
#include <string>

#include "Managers/Purchases/IAPProduct.h"

namespace Torvask {

/// Maps products to the ids the store knows them by and back. Holds no entries in this game.
class IAPProductIdConverter {
public:
    IAPProductIdConverter() = delete;
    /// The store id of `product`; throws ArgumentException("product") when none is stored.
    static std::string ToProductIdString(IAPProduct product);
    /// The first product whose store id is exactly `productId`, or None.
    static IAPProduct ToIAPProduct(const std::string& productId);
};

} // namespace Torvask
