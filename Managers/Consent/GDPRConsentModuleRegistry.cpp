/*
 * Keeps a map from class name to factory and makes modules on demand: Create runs the factory on
 * each call and hands ownership of the result to the caller.
 */
#include "Managers/Consent/GDPRConsentModuleRegistry.h"

#include <map>

#include "Engine/Errors/Exceptions.h"

namespace Torvask {
namespace {
// A function-local static, so the map exists by its first use even when a Register call runs
// during static initialisation.
std::map<std::string, GDPRConsentModuleRegistry::Factory>& Factories() {
    static std::map<std::string, GDPRConsentModuleRegistry::Factory> factories;
    return factories;
}
} // namespace

void GDPRConsentModuleRegistry::Register(const std::string& fullName, Factory factory) {
    if (fullName.empty()) throw engine::ArgumentException("fullName", "A consent module class needs a name.");
    if (!factory) throw engine::ArgumentNullException("factory");
    Factories()[fullName] = std::move(factory);
}

std::unique_ptr<GDPRConsentModule> GDPRConsentModuleRegistry::Create(const std::string& fullName) {
    auto it = Factories().find(fullName);
    return it == Factories().end() ? nullptr : it->second();
}

void GDPRConsentModuleRegistry::Reset() { Factories().clear(); }

} // namespace Torvask
