#pragma once
#include "Managers/Framework/ModuleManagerBase.h"
#include "Managers/Notifications/NotificationModule.h"

namespace Torvask {

/// The kit's notification facade: starts its module once the consent decision is known and hands
/// the decision to it. Until then the manager is not registered with the lifecycle host.
class NotificationManager : public ModuleManagerBase<NotificationManager, NotificationModule> {
public:
    NotificationManager() = default;

protected:
    /// Only registers the consent callback; the start waits for the decision.
    void init() override;

private:
    /// The consent callback: the module's and the manager's start, then the privacy status.
    void OnConsented(bool status);
};

} // namespace Torvask
