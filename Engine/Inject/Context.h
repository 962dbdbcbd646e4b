#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {

class DiContainer;
class FieldVisitor;
class Installer;

/// Base of the three contexts (project, scene, object): a component that owns one container and
/// the ordered list of installers that fill it. When the context runs, the container is made under
/// its parent, the extra bindings are made, the installers run in list order, the container
/// resolves its roots, and the context's objects are injected. Destroying the context disposes its
/// container. Game thread.
class Context : public Component {
public:
    /// The container; null until the context has run.
    const std::shared_ptr<DiContainer>& container() const noexcept { return _container; }
    /// The installers, in the order they run (authored as "installers").
    const std::vector<Handle<Installer>>& installers() const noexcept { return _installers; }
    /// Appends `installer` to the list; throws ArgumentNullException("installer") for null and
    /// InvalidOperationException once the context has run.
    void AddInstaller(Installer* installer);
    /// Whether the context has run (or started to and failed).
    bool hasRun() const noexcept { return _hasRun; }

    /// Lists "installers" (cloning a template remaps them to the clone's installers).
    void VisitFields(FieldVisitor& visitor) override;

protected:
    Context() = default;
    /// Makes the container under `parent`, runs `extraBindings` on it (when given), then every live
    /// installer in order, then resolves the roots. Throws InvalidOperationException when the context
    /// has run already; an installer's or a binding's error reaches the caller.
    void Install(std::shared_ptr<DiContainer> parent, const std::function<void(DiContainer&)>& extraBindings);
    void OnDestroy() override;

private:
    std::vector<Handle<Installer>> _installers;
    std::shared_ptr<DiContainer> _container;
    bool _hasRun = false;
};

} // namespace engine
