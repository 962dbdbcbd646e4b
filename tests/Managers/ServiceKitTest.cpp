#include "ServiceKitTest.h"

#include <fstream>

#include "Managers/AppConfig.h"
#include "Managers/AudioConfig.h"
#include "Managers/GDPRConsentManager.h"
#include "Managers/GDPRConsentModuleRegistry.h"
#include "Managers/ManagerModuleCache.h"
#include "Managers/ManagersBehaviour.h"

namespace kit_testing {

ServiceKitTest::ServiceKitTest() { ResetKit(); }

ServiceKitTest::~ServiceKitTest() { ResetKit(); }

void ServiceKitTest::ResetKit() {
    Torvask::ManagersBehaviour::ResetForTests();
    Torvask::ManagerModuleCache::ResetForTests();
    Torvask::GDPRConsentManager::ResetForTests();
    Torvask::GDPRConsentModuleRegistry::ResetForTests();
    Torvask::AppConfig::ResetForTests();
    Torvask::AudioConfig::ResetForTests();
}

void ServiceKitTest::WriteResource(const std::filesystem::path& assets, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(assets / "Resources");
    std::ofstream(assets / "Resources" / (name + ".json")) << text;
}

} // namespace kit_testing
