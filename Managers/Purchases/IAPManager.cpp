/*
 * Forwards every call to the store module and adds work of its own only to purchases, whose
 * callback it wraps to report successes to analytics.
 */
#include "Managers/Purchases/IAPManager.h"

#include "Managers/Analytics/AnalyticsManager.h"

namespace Torvask {

bool IAPManager::Initialized() const { return Module()->Initialized(); }

void IAPManager::Purchase(IAPProduct product, IAPModule::PurchaseCallback callback) {
    Module()->Purchase(product, [this, callback = std::move(callback)](IAPProduct purchased, IAPResult result) {
        // The caller hears every result, Failed and Cancelled included; only Succeed gets past the
        // return below.
        if (callback) callback(purchased, result);
        if (result != IAPResult::Succeed) return;
        // The metadata is fetched only when an analytics instance exists.
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogPurchase(Module()->GetMetadata(purchased));
    });
}

void IAPManager::Restore(IAPModule::RestoreCallback callback) { Module()->Restore(std::move(callback)); }

IAPMetadata IAPManager::GetMetadata(IAPProduct product) const { return Module()->GetMetadata(product); }

void IAPManager::Debug_ConsumeAllProducts() { Module()->Debug_ConsumeAllProducts(); }

std::shared_ptr<IAPListener> IAPManager::Listener() const { return Module()->GetListener(); }

} // namespace Torvask
