#pragma once
#include <functional>
#include <memory>

#include "Managers/Purchases/IAPListener.h"
#include "Managers/Purchases/IAPMetadata.h"
#include "Managers/Purchases/IAPProduct.h"
#include "Managers/Purchases/IAPResult.h"
#include "Managers/Framework/ManagerModule.h"

namespace Torvask {

/// A store back end. It gets no privacy status.
class IAPModule : public ManagerModule {
public:
    /// Reports how a purchase of the product ended.
    using PurchaseCallback = std::function<void(IAPProduct, IAPResult)>;
    /// Reports whether earlier purchases were restored.
    using RestoreCallback = std::function<void(bool)>;

    /// Whether the store back end is ready.
    virtual bool Initialized() const = 0;
    /// Buys `product`; `callback` (may be empty) is called at most once with the product and result.
    virtual void Purchase(IAPProduct product, PurchaseCallback callback) = 0;
    /// Restores earlier purchases; `callback` (may be empty) tells success.
    virtual void Restore(RestoreCallback callback) = 0;
    /// Consumes every product (development builds).
    virtual void Debug_ConsumeAllProducts() = 0;
    /// The store's metadata of `product`.
    virtual IAPMetadata GetMetadata(IAPProduct product) = 0;
    /// The module's event hub; never null.
    virtual std::shared_ptr<IAPListener> GetListener() = 0;
};

} // namespace Torvask
