/*
 * Answers both directions from one map keyed by product: a direct lookup for ids, a linear scan
 * for products.
 */
#include "Managers/Purchases/IAPProductIdConverter.h"

#include <map>

#include "Engine/Errors/Exceptions.h"

namespace Torvask {
namespace {
const std::map<IAPProduct, std::string>& dict() {
    // Built on the first call and then shared; with no entries, ToProductIdString throws even for
    // None.
    static const std::map<IAPProduct, std::string> ids;
    return ids;
}
} // namespace

std::string IAPProductIdConverter::ToProductIdString(IAPProduct product) {
    auto it = dict().find(product);
    if (it == dict().end())
        throw engine::ArgumentException("product", "No store id is stored for the product " +
                                                       std::to_string(static_cast<int>(product)) + ".");
    return it->second;
}

IAPProduct IAPProductIdConverter::ToIAPProduct(const std::string& productId) {
    // Runs in ascending enum order, so the lowest product wins if ids repeat.
    for (const auto& [product, id] : dict())
        if (id == productId) return product;
    return IAPProduct::None;
}

} // namespace Torvask
