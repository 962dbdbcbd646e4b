/*
 * Hands the context's container to the signal bus's own installer, which adds the bindings.
 */
#include "Game/SignalBusInstaller.h"

#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SignalBus.h"

namespace Vortane {

void SignalBusInstaller::InstallBindings() { engine::SignalBus::Install(container()); }

} // namespace Vortane
