/*
 * Raises the store events, each behind a handler check that skips the Invoke call when nothing is
 * subscribed; arguments pass through unchanged.
 */
#include "Managers/Purchases/IAPListener.h"

namespace Torvask {

void IAPListener::InvokeInitialized() {
    if (OnInitialized.HasHandlers()) OnInitialized.Invoke();
}

void IAPListener::InvokeFailedToInitialize(const std::string& error) {
    if (OnFailedToInitialize.HasHandlers()) OnFailedToInitialize.Invoke(error);
}

void IAPListener::InvokePurchased(IAPProduct product, IAPResult result) {
    if (OnPurchased.HasHandlers()) OnPurchased.Invoke(product, result);
}

} // namespace Torvask
