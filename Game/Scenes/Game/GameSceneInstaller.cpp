/*
 * Fills the game scene's container from the authored scene objects and from the level chosen for
 * this load. InjectFields must have supplied the level and the catalogue before InstallBindings
 * runs. The level's template is read during installation but instantiated later, by a factory the
 * container calls. The following level is picked here too, so it is ready to be injected.
 */
#include "Game/Scenes/Game/GameSceneInstaller.h"

#include <limits>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Game/IInput.h"
#include "Game/Scenes/Game/HitStopper.h"
#include "Game/Scenes/Game/Level.h"

namespace Vortane::Scenes::Game {

void GameSceneInstaller::InjectFields(engine::Injector& inject) {
    inject(_level);
    inject(_levelMasters);
}

void GameSceneInstaller::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_dragInput", _dragInput);
    engine::Field(visitor, "_player", _player);
    engine::Field(visitor, "_hitStopper", _hitStopper);
    engine::Field(visitor, "_levelContainer", _levelContainer);
    engine::Field(visitor, "_comboCounter", _comboCounter);
}

std::shared_ptr<NextLevelVO> GameSceneInstaller::PickNextLevel() const {
    // The top of the index range has no successor: the progression stays there rather than wrap
    // to a negative index that the save would refuse.
    const std::int32_t i =
        _level->index == std::numeric_limits<std::int32_t>::max() ? _level->index : _level->index + 1;
    // With the current index at 4, the master is Pick(5) and the new LevelVO carries index 5.
    return std::make_shared<NextLevelVO>(std::make_shared<const LevelVO>(_levelMasters->Pick(i), i));
}

void GameSceneInstaller::InstallBindings() {
    auto& bindings = container();
    bindings.Bind<IInput>().FromInstance(_dragInput.get());
    bindings.Bind<Player>().FromInstance(_player.get());
    bindings.Bind<HitStopper>().FromInstance(std::make_shared<HitStopper>(_hitStopper));
    // Comes before the first use of the level: both the template read and PickNextLevel
    // dereference it without a check of their own.
    if (!_level || !_level->master) throw engine::ArgumentNullException("level");
    // Read now, so that a bad template stops the scene with the file named before anything resolves.
    const auto levelTemplate = engine::SceneTemplate::Load(_level->master->template_());
    const engine::Handle<engine::Transform> parent = _levelContainer;
    // The factory captures the template and the parent handle by value, because it runs after this
    // method has returned. Being non-lazy, the level is made even if nothing asks for it.
    bindings.Bind<Level>()
        .FromMethod([levelTemplate, parent](engine::DiContainer& c) {
            engine::SceneObject* instance = levelTemplate->Instantiate(parent.get());
            auto* level = instance->GetComponent<Level>();
            if (!level) {
                // Removes the unusable instance before throwing, so a failed resolve leaves no
                // stray objects under the level container.
                engine::Object::Destroy(instance);
                throw engine::InvalidOperationException("The root of the level template '" + levelTemplate->file() +
                                                        "' has no Level.");
            }
            // The components inside the template are injected here, from the container that
            // resolves the level, before the Level is handed out.
            c.InjectHierarchy(*instance);
            return level;
        })
        .NonLazy();
    bindings.Bind<NextLevelVO>().FromInstance(PickNextLevel());
    bindings.Bind<ComboCounter>().FromInstance(_comboCounter.get());
}

} // namespace Vortane::Scenes::Game
