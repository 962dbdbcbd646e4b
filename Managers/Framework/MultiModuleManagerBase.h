#pragma once
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Managers/Framework/ManagerBase.h"
#include "Managers/Framework/ManagerModuleCache.h"

namespace Torvask {

/// Root of a manager over an ordered list of modules of interface MT1 (a ManagerModule).
template <class T, class MT1>
class MultiModuleManagerBase : public ManagerBase<T> {
public:
    /// Fetches the modules of the one to three given classes from the ManagerModuleCache, in order,
    /// then creates the manager (stored in Instance) with them as its Modules, runs its init and
    /// returns Instance.
    template <class MT2, class... MoreModules>
    static T* Initialize() {
        static_assert(sizeof...(MoreModules) <= 2, "A manager starts with one, two or three modules");
        static_assert((std::is_base_of_v<MT1, MT2> && ... && std::is_base_of_v<MT1, MoreModules>),
                      "Every module class must implement the manager's module interface");
        std::vector<MT1*> modules{ManagerModuleCache::GetModule<MT2>(), ManagerModuleCache::GetModule<MoreModules>()...};
        T* manager = ManagerBase<T>::CreateManager();
        static_cast<MultiModuleManagerBase&>(*manager)._modules = std::move(modules);
        ManagerBase<T>::Publish(manager); // other threads reach it through Instance(): publish it whole
        ManagerBase<T>::RunInit(*manager);
        return ManagerBase<T>::Instance();
    }
    /// Runs init once more on the existing Instance and returns it; throws
    /// InvalidOperationException when T has not been started.
    static T* Initialize() {
        T* manager = ManagerBase<T>::Instance();
        if (!manager) throw engine::InvalidOperationException("The manager has not been started; call Initialize with its module classes first.");
        ManagerBase<T>::RunInit(*manager);
        return manager;
    }

    /// The modules, in the order they were given; fixed once Initialize has returned.
    const std::vector<MT1*>& Modules() const noexcept { return _modules; }
    /// The first module whose concrete class is exactly MT2 (a subclass does not match), or null.
    template <class MT2>
    MT2* GetModule() const {
        for (MT1* module : _modules)
            if (typeid(*module) == typeid(MT2)) return dynamic_cast<MT2*>(module);
        return nullptr;
    }

protected:
    /// Starts each module once, in list order, then the manager's own start.
    void init() override {
        for (MT1* module : _modules) ManagerModuleCache::InitializeModule(module);
        ManagerBase<T>::init();
    }

private:
    std::vector<MT1*> _modules;
};

} // namespace Torvask
