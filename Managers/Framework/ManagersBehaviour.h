#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Managers/Framework/CallbackObject.h"

namespace Torvask {

/// The hidden, persistent host that hears the application's pause, resume and quit and passes
/// them on to every registered manager and module, in registration order. Made on demand by the
/// first registration on an object "~ManagersBehavior" in the persistent scene. Game thread only.
class ManagersBehaviour final : public engine::Behaviour {
public:
    /// The host component; empty before the first registration or once its object was destroyed.
    static engine::Handle<ManagersBehaviour> Instance();
    /// Creates the host if needed, then adds `obj` (once; a second add changes nothing). `obj` must
    /// not be null and must outlive its registration (managers and modules live for the process).
    static void RegisterCallbackObject(CallbackObject* obj);
    /// Removes `obj`; never creates the host.
    static void UnRegisterCallbackObject(CallbackObject* obj);
    /// The registered objects, in registration order (a copy).
    static std::vector<CallbackObject*> callbackObjects();

    /// Logs each registered object, then calls OnPause (true) or OnResume (false) on each, in
    /// order; an error ends the fan-out and goes to the engine log.
    void OnApplicationPause(bool pauseStatus) override;
    /// Calls OnQuit on each registered object, in order.
    void OnApplicationQuit() override;

private:
    // Test hooks: ManagersBehaviourTesting.h.
    friend struct ManagersBehaviourTesting;
    static void Reset();

    static void createBehaviorIfNeed();
};

} // namespace Torvask
