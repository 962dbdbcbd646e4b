#pragma once
#include <memory>

#include "Managers/Purchases/IAPModule.h"
#include "Managers/Framework/ModuleManagerBase.h"

namespace Torvask {

/// The kit's in-app purchase facade over one store module; a successful purchase is reported to
/// analytics. Game thread.
class IAPManager : public ModuleManagerBase<IAPManager, IAPModule> {
public:
    IAPManager() = default;

    /// Whether the store back end is ready.
    bool Initialized() const;
    /// Buys `product`. When the module reports the end: `callback` (may be empty) first, then,
    /// on Succeed, LogPurchase with the module's metadata of the reported product, if analytics
    /// has been started.
    void Purchase(IAPProduct product, IAPModule::PurchaseCallback callback = {});
    /// Restores earlier purchases.
    void Restore(IAPModule::RestoreCallback callback = {});
    /// The store's metadata of `product`.
    IAPMetadata GetMetadata(IAPProduct product) const;
    /// Consumes every product (development builds).
    void Debug_ConsumeAllProducts();
    /// The module's event hub.
    std::shared_ptr<IAPListener> Listener() const;
};

} // namespace Torvask
