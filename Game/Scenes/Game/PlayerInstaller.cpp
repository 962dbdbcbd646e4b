/*
 * Fills the player's container from two authored references and one injected settings record. The
 * settings must be injected before the bindings run, since they are dereferenced there. The two
 * sensors have no fields here; they are reached through the bound body.
 */
#include "Game/Scenes/Game/PlayerInstaller.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Game/Scenes/Game/PlayerAutoAttackTrigger.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/Scenes/Game/PlayerKnockBackTrigger.h"
#include "Game/Scenes/Game/PlayerTimeline.h"

namespace Vortane::Scenes::Game {

void PlayerInstaller::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_character", _character);
    engine::Field(visitor, "_timeline", _timeline);
}

void PlayerInstaller::InjectFields(engine::Injector& inject) { inject(_settings); }

void PlayerInstaller::InstallBindings() {
    auto& c = container();
    // The pointer aims at one part but shares ownership of the whole record, so the record lives
    // for as long as either part is held.
    c.Bind<const PlayerController::Settings>().FromInstance(
        std::shared_ptr<const PlayerController::Settings>(_settings, &_settings->controller()));
    c.Bind<const PlayerAttacker::Settings>().FromInstance(
        std::shared_ptr<const PlayerAttacker::Settings>(_settings, &_settings->attack()));
    c.Bind<PlayerCharacter>().FromInstance(_character.get());
    c.Bind<PlayerTimeline>().FromInstance(_timeline.get());
    // The body is resolved from the container passed in, so the function captures nothing of this
    // installer.
    c.Bind<PlayerAutoAttackTrigger>().FromMethod([](engine::DiContainer& container) {
        return engine::Handle<PlayerAutoAttackTrigger>(container.ResolveComponent<PlayerCharacter>()->autoAttackTrigger());
    });
    c.Bind<PlayerKnockBackTrigger>().FromMethod([](engine::DiContainer& container) {
        return engine::Handle<PlayerKnockBackTrigger>(container.ResolveComponent<PlayerCharacter>()->knockBackTrigger());
    });
}

} // namespace Vortane::Scenes::Game
