#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "Managers/Framework/ManagerModule.h"

namespace Torvask {

/// The process-wide cache of modules: one module per concrete class, created with its default
/// constructor on first request, shared by every manager that names the class, and started at
/// most once. Modules live until the process ends. Game thread only.
class ManagerModuleCache {
public:
    /// The module of class T, never null. The first request creates it and registers it with
    /// ManagersBehaviour; it is not started here.
    template <class T>
    static T* GetModule() {
        static_assert(std::is_base_of_v<ManagerModule, T>, "T must be a ManagerModule");
        static_assert(std::is_default_constructible_v<T>, "T must be default-constructible");
        if (ManagerModule* cached = Find(typeid(T))) return dynamic_cast<T*>(cached);
        return dynamic_cast<T*>(Add(typeid(T), std::make_unique<T>()));
    }

    /// Runs `module->OnInitialize()` unless a module of its concrete class has already been started;
    /// marks the class started only once OnInitialize returns (an error leaves it unstarted).
    /// Throws ArgumentNullException("module") for null and ArgumentException("module") for a module
    /// the cache did not create.
    static void InitializeModule(ManagerModule* module);

private:
    // Test hooks: ManagerModuleCacheTesting.h.
    friend struct ManagerModuleCacheTesting;
    static void Reset();
    static ManagerModule* Find(std::type_index type);
    static ManagerModule* Add(std::type_index type, std::unique_ptr<ManagerModule> module);
};

} // namespace Torvask
