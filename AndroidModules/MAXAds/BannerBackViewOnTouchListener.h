#pragma once
#include "Engine/Android/JavaProxy.h"

namespace Torvask {

/// The touch listener of a banner's back view ("android.view.View$OnTouchListener"): consumes
/// every touch, so none reaches the game's view below. UI thread.
class BannerBackViewOnTouchListener final : public engine::android::JavaProxy {
public:
    BannerBackViewOnTouchListener() : JavaProxy("android.view.View$OnTouchListener") {
        On("onTouch", [](const engine::android::JavaArgs&) { return engine::android::JavaValue(true); });
    }
};

} // namespace Torvask
