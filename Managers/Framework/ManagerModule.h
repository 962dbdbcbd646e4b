#pragma once
#include "Managers/Framework/CallbackObject.h"

namespace Torvask {

/// A back-end module of a manager; every module interface of the kit extends it.
class ManagerModule : public CallbackObject {
public:
    /// The module's one-time start, run by ManagerModuleCache::InitializeModule. Game thread.
    virtual void OnInitialize() = 0;
};

} // namespace Torvask
