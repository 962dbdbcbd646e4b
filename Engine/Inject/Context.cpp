/*
 * Runs its installers once against a new container and disposes that container on destruction.
 * Extra bindings go in first, then each live installer is injected and run in list order.
 */
#include "Engine/Inject/Context.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Installer.h"

namespace engine {

void Context::AddInstaller(Installer* installer) {
    if (!installer) throw ArgumentNullException("installer");
    if (_hasRun) throw InvalidOperationException("Installers are added before the context on '" + name() + "' runs.");
    _installers.emplace_back(installer);
}

void Context::VisitFields(FieldVisitor& visitor) { Field(visitor, "installers", _installers); }

void Context::Install(std::shared_ptr<DiContainer> parent, const std::function<void(DiContainer&)>& extraBindings) {
    if (_hasRun) throw InvalidOperationException("The context on '" + name() + "' has run already.");
    // Set before any installer runs, so a failed run cannot be repeated and AddInstaller cannot
    // grow the list during the loop below.
    _hasRun = true;
    _container = std::make_shared<DiContainer>(std::move(parent));
    if (extraBindings) extraBindings(*_container);
    for (const auto& handle : _installers) {
        Installer* installer = handle.get();
        if (!installer) continue;
        installer->_container = _container;
        _container->Inject(*installer);
        installer->InstallBindings();
    }
    // Waits for all installers so that NonLazy bindings may depend on any of them.
    _container->ResolveRoots();
}

void Context::OnDestroy() {
    if (_container) _container->Dispose();
}

} // namespace engine
