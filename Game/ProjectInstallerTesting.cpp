#include "Game/ProjectInstallerTesting.h"

namespace Vortane {

void ProjectInstallerTesting::SetAdsManagerStarter(ProjectInstaller::AdsManagerStarter starter) {
    ProjectInstaller::StarterOverride() = std::move(starter);
}

} // namespace Vortane
