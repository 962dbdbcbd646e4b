#pragma once

#include "Game/ProjectInstaller.h"

namespace Vortane {

/// Test hooks of ProjectInstaller (see Engine/README.md, "Test hooks"). Tests only: product code
/// never includes this header.
struct ProjectInstallerTesting {
    /// Replaces how the ads manager is started (null: with the game's own module again). Game thread.
    static void SetAdsManagerStarter(ProjectInstaller::AdsManagerStarter starter);
    /// Replaces how the analytics manager is started (null: with the game's own module again). Game thread.
    static void SetAnalyticsManagerStarter(ProjectInstaller::AnalyticsManagerStarter starter);
    /// Replaces how the tracking manager is started (null: with the game's own module again). Game thread.
    static void SetTrackingManagerStarter(ProjectInstaller::TrackingManagerStarter starter);
};

} // namespace Vortane
