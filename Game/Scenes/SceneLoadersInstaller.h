#pragma once
#include "Engine/Inject/Installer.h"

namespace Vortane::Scenes {

/// Binds the game scene loader; sits in a context that the start-up scene and the game scene both
/// see (the project context).
class SceneLoadersInstaller final : public engine::Installer {
    ENGINE_COMPONENT(SceneLoadersInstaller)
public:
    /// Binds `GameSceneLoader` to one instance made and injected by the container.
    void InstallBindings() override;
};

} // namespace Vortane::Scenes
