/*
 * Forgets the service kit's process-wide state around each test and writes resource files for
 * tests. Constructor and destructor run the same reset, so a test does not inherit that state from
 * an earlier one, nor pass it on when an assertion ends it early.
 */
#include "ServiceKitTest.h"

#include <fstream>

#include "Managers/Config/AppConfig.h"
#include "Managers/Config/AudioConfig.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Consent/GDPRConsentManagerTesting.h"
#include "Managers/Consent/GDPRConsentModuleRegistryTesting.h"
#include "Managers/Framework/ManagerModuleCacheTesting.h"
#include "Managers/Framework/ManagersBehaviourTesting.h"

namespace kit_testing {

ServiceKitTest::ServiceKitTest() { ResetKit(); }

ServiceKitTest::~ServiceKitTest() { ResetKit(); }

void ServiceKitTest::ResetKit() {
    Torvask::ManagersBehaviourTesting::Reset();
    Torvask::ManagerModuleCacheTesting::Reset();
    Torvask::GDPRConsentManagerTesting::Reset();
    Torvask::GDPRConsentModuleRegistryTesting::Reset();
    Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>();
    Torvask::ConfigAssetTesting::Reset<Torvask::AudioConfig>();
}

void ServiceKitTest::WriteResource(const std::filesystem::path& assets, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(assets / "Resources");
    // The temporary stream is closed at the end of this statement, so the file is complete on
    // return. An existing file of that name is overwritten.
    std::ofstream(assets / "Resources" / (name + ".json")) << text;
}

} // namespace kit_testing
