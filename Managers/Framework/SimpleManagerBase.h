#pragma once
#include "Managers/Framework/ManagerBase.h"

namespace Torvask {

/// Root of a manager without modules.
template <class T>
class SimpleManagerBase : public ManagerBase<T> {
public:
    /// Creates the manager, stores it in Instance, runs its init and returns Instance. No guard: a
    /// second call makes a new manager; the first stays registered with the lifecycle host.
    static T* Initialize() {
        T* manager = ManagerBase<T>::CreateInstance();
        ManagerBase<T>::RunInit(*manager);
        return ManagerBase<T>::Instance();
    }
};

} // namespace Torvask
