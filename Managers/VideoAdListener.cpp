/*
 * Raises OnAdRewarded directly, without checking for handlers first.
 */
#include "Managers/VideoAdListener.h"

namespace Torvask {

void VideoAdListener::InvokeAdRewarded(AdCategory category) const { OnAdRewarded.Invoke(category); }

} // namespace Torvask
