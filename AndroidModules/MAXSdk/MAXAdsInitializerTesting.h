#pragma once
#include <memory>

#include "AndroidModules/MAXSdk/MAXAdsInitializerPlugin.h"

namespace Torvask {

/// Test hooks of MAXAdsInitializer (see Engine/README.md, "Test hooks"). Tests only: product code
/// never includes this header.
struct MAXAdsInitializerTesting {
    /// A new plugin (`replacement`, else a new Android variant) and the SDK not started. Game thread.
    static void Reset(std::shared_ptr<MAXAdsInitializerPlugin> replacement = nullptr);
};

} // namespace Torvask
