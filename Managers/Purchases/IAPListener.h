#pragma once
#include <string>

#include "Managers/Framework/Event.h"
#include "Managers/Purchases/IAPProduct.h"
#include "Managers/Purchases/IAPResult.h"

namespace Torvask {

/// The purchase back end's events. Subscribing and raising are safe from any thread; handlers
/// run on the raiser's thread.
class IAPListener {
public:
    /// The store back end became ready.
    Event<> OnInitialized;
    /// The store back end could not start; the text says why.
    Event<const std::string&> OnFailedToInitialize;
    /// A purchase of the product ended with the result.
    Event<IAPProduct, IAPResult> OnPurchased;

    /// Raises OnInitialized when it has handlers.
    void InvokeInitialized();
    /// Raises OnFailedToInitialize with `error` when it has handlers.
    void InvokeFailedToInitialize(const std::string& error);
    /// Raises OnPurchased with `product` and `result` when it has handlers.
    void InvokePurchased(IAPProduct product, IAPResult result);
};

} // namespace Torvask
