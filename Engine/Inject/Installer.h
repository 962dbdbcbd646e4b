#pragma once
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Inject/Injectable.h"

namespace engine {

class DiContainer;

/// A component that binds part of a context's container. Its context runs its installers in the
/// order of its list: each is injected from the new container (it sees the bindings made before
/// it), then its InstallBindings runs. Concrete installers declare ENGINE_COMPONENT.
class Installer : public Behaviour, public Injectable {
public:
    /// Binds this installer's part of container(); called once, when its context runs.
    virtual void InstallBindings() = 0;

protected:
    Installer() = default;
    /// The container this installer installs into: valid from its injection on, for as long as its
    /// context lives. Throws InvalidOperationException before or after that.
    DiContainer& container() const;

private:
    friend class Context;
    std::weak_ptr<DiContainer> _container;
};

} // namespace engine
