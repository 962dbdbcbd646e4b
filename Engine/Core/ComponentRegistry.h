#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/Component.h"

namespace engine {

/// Maps component type names to factories, for loading scene objects from JSON.
/// Each library registers its components once at start-up (game thread).
class ComponentRegistry {
public:
    /// Registers T (declared with ENGINE_COMPONENT) under its TypeName().
    template <class T>
    static void Register() {
        T probe;
        Register(probe.TypeName(), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    /// Registers a factory under `typeName` (replacing an earlier one).
    static void Register(const std::string& typeName, std::function<std::unique_ptr<Component>()> factory);
    /// A new component of the registered type, or null for an unknown name.
    static std::unique_ptr<Component> Create(const std::string& typeName);
    /// Whether `typeName` is registered.
    static bool Contains(const std::string& typeName);
};

} // namespace engine
