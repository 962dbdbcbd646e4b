/*
 * Forwards each ad event from a module to the matching event's subscribers, passing the category
 * along, plus the message for a failed load. Nothing is queued: handlers run inside the Invoke
 * call.
 */
#include "Managers/Ads/AdListener.h"

namespace Torvask {

void AdListener::InvokeAdLoaded(AdCategory category) const { OnAdLoaded.Invoke(category); }

void AdListener::InvokeAdFailedToLoad(AdCategory category, const std::string& message) const {
    OnAdFailedToLoad.Invoke(category, message);
}

void AdListener::InvokeAdOpening(AdCategory category) const { OnAdOpening.Invoke(category); }

void AdListener::InvokeAdClosed(AdCategory category) const { OnAdClosed.Invoke(category); }

void AdListener::InvokeAdLeavingApplication(AdCategory category) const { OnAdLeavingApplication.Invoke(category); }

} // namespace Torvask
