#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "Managers/Framework/CallbackObject.h"
#include "Managers/Framework/ManagersBehaviour.h"

namespace Torvask {

/// Root of every manager class T (T derives from it and is default-constructible): holds the
/// process-wide Instance and the start sequence. Managers are never destroyed. Started and used on
/// the game thread; Instance() may be read from any thread.
template <class T>
class ManagerBase : public CallbackObject {
public:
    /// The started manager (the last one made by Initialize), or null while T is unstarted.
    static T* Instance() noexcept { return _instance.load(std::memory_order_acquire); }

protected:
    ManagerBase() = default;

    /// The manager's start: OnInitialize(), then registration with ManagersBehaviour.
    virtual void init() {
        OnInitialize();
        ManagersBehaviour::RegisterCallbackObject(this);
    }
    /// The manager's own start work, run by init.
    virtual void OnInitialize() {}

    /// Makes a new T and keeps it alive for the rest of the process.
    static T* CreateManager() {
        static std::vector<std::unique_ptr<T>> everyManager;
        everyManager.push_back(std::make_unique<T>());
        return everyManager.back().get();
    }
    /// Makes `manager` the Instance.
    static void Publish(T* manager) noexcept { _instance.store(manager, std::memory_order_release); }
    /// Makes a new T, kept alive for the rest of the process, and stores it in Instance.
    static T* CreateInstance() {
        T* manager = CreateManager();
        Publish(manager);
        return manager;
    }
    /// Runs the virtual init of `manager` (for the roots' static Initialize functions).
    static void RunInit(ManagerBase& manager) { manager.init(); }

private:
    // Test hooks: ManagerBaseTesting.h.
    friend struct ManagerBaseTesting;
    static inline std::atomic<T*> _instance{nullptr};
};

} // namespace Torvask
