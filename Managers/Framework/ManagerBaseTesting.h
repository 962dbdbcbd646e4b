#pragma once
#include <atomic>

#include "Managers/Framework/ManagerBase.h"

namespace Torvask {

/// Test hooks of the managers (see Engine/README.md, "Test hooks"). Tests only: product code
/// never includes this header.
struct ManagerBaseTesting {
    /// Forgets the Instance of manager `T`, so that T counts as unstarted again; the managers made
    /// so far stay alive. Game thread.
    template <class T>
    static void Reset() noexcept {
        ManagerBase<T>::_instance.store(nullptr, std::memory_order_release);
    }
};

} // namespace Torvask
