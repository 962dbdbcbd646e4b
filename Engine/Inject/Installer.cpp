/*
 * Gives an installer access to its container through a weak reference, so the installer does not
 * keep that container alive.
 */
#include "Engine/Inject/Installer.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Inject/DiContainer.h"

namespace engine {

DiContainer& Installer::container() const {
    auto container = _container.lock();
    if (!container || container->disposed())
        throw InvalidOperationException("The installer on '" + name() + "' has no container: its context has not run or is gone.");
    return *container;
}

} // namespace engine
