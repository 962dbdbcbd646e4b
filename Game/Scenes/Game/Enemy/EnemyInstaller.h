#pragma once
#include <memory>

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Installer.h"
#include "Game/Scenes/Game/Enemy/Enemy.h"

namespace Vortane::Scenes::Game {

class EnemyController;

/// Binds an enemy's own body, animation player and walk settings into the enemy's object scope.
class EnemyInstaller final : public engine::Installer {
    ENGINE_COMPONENT(EnemyInstaller)
public:
    /// The three bindings, in order; called once by the enemy's object context.
    void InstallBindings() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<EnemyController> _controller;
    engine::Handle<engine::AnimationPlayer> _animationPlayer;
    Enemy::Settings _settings;
};

} // namespace Vortane::Scenes::Game
