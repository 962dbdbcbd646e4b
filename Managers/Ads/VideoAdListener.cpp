/*
 * Passes an earned reward on to the subscribers of OnAdRewarded.
 */
#include "Managers/Ads/VideoAdListener.h"

namespace Torvask {

void VideoAdListener::InvokeAdRewarded(AdCategory category) const { OnAdRewarded.Invoke(category); }

} // namespace Torvask
