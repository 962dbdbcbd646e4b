#pragma once
#include "Engine/Inject/Installer.h"

namespace Vortane {

/// Gives its context's container, and every container made under it, a signal bus; sits in the
/// game scene's context or one above it (the project context).
class SignalBusInstaller final : public engine::Installer {
    ENGINE_COMPONENT(SignalBusInstaller)
public:
    /// Installs the signal bus facility into the context's container.
    void InstallBindings() override;
};

} // namespace Vortane
