/*
 * Stores replacement starters in the installer's static slots. Set them before InstallBindings
 * runs, as it reads them then; they stay for later installers until replaced, and an empty
 * function brings back the default module.
 */
#include "Game/ProjectInstallerTesting.h"

namespace Vortane {

void ProjectInstallerTesting::SetAdsManagerStarter(ProjectInstaller::AdsManagerStarter starter) {
    ProjectInstaller::StarterOverride() = std::move(starter);
}

void ProjectInstallerTesting::SetAnalyticsManagerStarter(ProjectInstaller::AnalyticsManagerStarter starter) {
    ProjectInstaller::AnalyticsStarterOverride() = std::move(starter);
}

void ProjectInstallerTesting::SetTrackingManagerStarter(ProjectInstaller::TrackingManagerStarter starter) {
    ProjectInstaller::TrackingStarterOverride() = std::move(starter);
}

} // namespace Vortane
