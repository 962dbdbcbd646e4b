#pragma once
#include <memory>

#include "Engine/Inject/Context.h"

namespace engine {

/// The context of one object and its descendants (an enemy with its own body and settings): its
/// container is a child of the container that injects the object, its installers run first, and
/// then its object's hierarchy is injected from it.
class ObjectContext final : public Context {
    ENGINE_COMPONENT(ObjectContext)
public:
    /// Runs the context under `parent` and injects the hierarchy of its object. The container that
    /// injects the object calls it; throws InvalidOperationException when it has run already.
    void Run(const std::shared_ptr<DiContainer>& parent);
};

} // namespace engine
