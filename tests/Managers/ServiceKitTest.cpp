#include "ServiceKitTest.h"

#include <fstream>

#include "Managers/Config/AppConfig.h"
#include "Managers/Config/AudioConfig.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"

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
