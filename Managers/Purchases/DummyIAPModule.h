#pragma once
#include "Managers/Purchases/IAPModule.h"

namespace Torvask {

/// The inert store back end: never ready, and purchases and restores never call back.
class DummyIAPModule : public IAPModule {
public:
    bool Initialized() const override { return false; }
    void Purchase(IAPProduct, PurchaseCallback) override {}
    void Restore(RestoreCallback) override {}
    void Debug_ConsumeAllProducts() override {}
    /// A new, empty record on every call.
    IAPMetadata GetMetadata(IAPProduct) override { return {}; }
    /// A new, empty hub on every call (so nothing subscribed on one is ever raised).
    std::shared_ptr<IAPListener> GetListener() override { return std::make_shared<IAPListener>(); }
    void OnInitialize() override {}
};

} // namespace Torvask
