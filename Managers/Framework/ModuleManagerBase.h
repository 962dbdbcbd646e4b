#pragma once
#include <type_traits>

#include "Managers/Framework/ManagerBase.h"
#include "Managers/Framework/ManagerModuleCache.h"

namespace Torvask {

/// Root of a manager over one module of interface MT1 (a ManagerModule).
template <class T, class MT1>
class ModuleManagerBase : public ManagerBase<T> {
public:
    /// Creates the manager (stored in Instance), then fetches its module of class MT2 from the
    /// ManagerModuleCache, runs the manager's init and returns Instance. Errors of the module's or
    /// the manager's start reach the caller with Instance already set.
    template <class MT2>
    static T* Initialize() {
        static_assert(std::is_base_of_v<MT1, MT2>, "MT2 must implement the manager's module interface");
        T* manager = ManagerBase<T>::CreateInstance();
        static_cast<ModuleManagerBase&>(*manager)._module = ManagerModuleCache::GetModule<MT2>();
        ManagerBase<T>::RunInit(*manager);
        return ManagerBase<T>::Instance();
    }

    /// The manager's module; null only before Initialize has fetched it.
    MT1* Module() const noexcept { return _module; }
    /// The module seen as MT2: null when there is no module; throws std::bad_cast when the module
    /// is not an MT2.
    template <class MT2>
    MT2* GetModule() const {
        if (!_module) return nullptr;
        return &dynamic_cast<MT2&>(*_module);
    }

protected:
    /// Starts the module once (ManagerModuleCache::InitializeModule), then the manager's own start.
    void init() override {
        ManagerModuleCache::InitializeModule(_module);
        ManagerBase<T>::init();
    }

private:
    MT1* _module = nullptr;
};

} // namespace Torvask
