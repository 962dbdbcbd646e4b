#pragma once
#include <string>

#include "Managers/Purchases/Decimal.h"
#include "Managers/Purchases/IAPProductType.h"

namespace Torvask {

/// The store's metadata of one product, as a purchase back end reports it; passed to purchase
/// analytics. Made empty (texts empty, price 0, Consumable).
class IAPMetadata {
public:
    /// The store's product id.
    std::string ProductId;
    /// Whether the product can be bought again.
    IAPProductType ProductType = IAPProductType::Consumable;
    /// The price in the store's currency.
    Decimal LocalizedPrice;
    /// The price as the store formats it.
    std::string LocalizedPriceString;
    /// The product's name in the store's language.
    std::string LocalizedTitle;
    /// The product's description in the store's language.
    std::string LocalizedDescription;
    /// The currency of the price.
    std::string CurrencyCode;
};

} // namespace Torvask
