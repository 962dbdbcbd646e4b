/*
 * Supplies the enemy's scope with the instances that EnemyController and its siblings have
 * injected, taken from the fields set in the template.
 */
#include "Game/Scenes/Game/Enemy/EnemyInstaller.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/DiContainer.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"

namespace Vortane::Scenes::Game {

void EnemyInstaller::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_controller", _controller);
    engine::Field(visitor, "_animationPlayer", _animationPlayer);
    engine::Field(visitor, "_settings", _settings);
}

void EnemyInstaller::InstallBindings() {
    auto& c = container();
    c.Bind<EnemyController>().FromInstance(_controller.get());
    c.Bind<engine::AnimationPlayer>().FromInstance(_animationPlayer.get());
    // Binds a shared copy, so later changes to _settings do not reach those who were injected with
    // it.
    c.Bind<const Enemy::Settings>().FromInstance(std::make_shared<const Enemy::Settings>(_settings));
}

} // namespace Vortane::Scenes::Game
