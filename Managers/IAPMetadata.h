#pragma once
#include <string>

#include "Managers/Decimal.h"
#include "Managers/IAPProductType.h"

namespace Torvask {

/// The store's metadata of one product, as a purchase back end reports it; passed to purchase
/// analytics. Made empty (texts empty, price 0, Consumable).
class IAPMetadata {
public:
    /// The store's product id.
    std::string ProductId;
    IAPProductType ProductType = IAPProductType::Consumable;
    /// The price in the store's currency.
    Decimal LocalizedPrice;
    /// The price as the store formats it.
    std::string LocalizedPriceString;
    std::string LocalizedTitle;
    std::string LocalizedDescription;
    /// The currency of the price.
    std::string CurrencyCode;
};

} // namespace Torvask
