#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Managers/Consent/GDPRConsentModule.h"

namespace Torvask {

/// The consent module classes that the configuration can name, keyed by full class name
/// ("Torvask.GDPRConsentMAXAdsModule"). Filled at start-up by the code that links the modules in,
/// before GDPRConsentManager::Initialize runs. Game thread.
class GDPRConsentModuleRegistry {
public:
    using Factory = std::function<std::unique_ptr<GDPRConsentModule>()>;

    /// Registers (or replaces) the class `fullName`; throws ArgumentException for an empty name or
    /// an empty factory.
    static void Register(const std::string& fullName, Factory factory);
    /// Registers class T, made with its default constructor, under `fullName`.
    template <class T>
    static void Register(const std::string& fullName) {
        Register(fullName, [] { return std::make_unique<T>(); });
    }
    /// A new module of class `fullName`, or null when no such class is registered.
    static std::unique_ptr<GDPRConsentModule> Create(const std::string& fullName);

private:
    // Test hooks: GDPRConsentModuleRegistryTesting.h.
    friend struct GDPRConsentModuleRegistryTesting;
    static void Reset();
};

} // namespace Torvask
