#pragma once
#include <memory>

#include "Managers/Config/ConfigAsset.h"

namespace Torvask {

/// Test hooks of the configuration records (see Engine/README.md, "Test hooks"). Tests only:
/// product code never includes this header.
struct ConfigAssetTesting {
    /// Replaces the cached record `T` (AppConfig, AudioConfig) with `replacement`; null forgets
    /// it, so that the next Instance() loads the resource again. Game thread.
    template <class T>
    static void Reset(std::shared_ptr<const T> replacement = nullptr) {
        ConfigAsset<T>::Cached() = std::move(replacement);
    }
};

} // namespace Torvask
