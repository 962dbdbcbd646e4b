/*
 * Puts the component types the player's template is built of into the component registry, so it
 * has to run before anything loads that template, as the scene builder does when it instantiates
 * the player and asks the root for its Player component.
 */
#include "Game/Scenes/Game/PlayerTypes.h"

#include "Engine/Animation/AnimationComponents.h"
#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Inject/ObjectContext.h"
#include "Engine/Physics/PhysicsComponents.h"
#include "Engine/Timeline/TimelineComponents.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"
#include "Game/Scenes/Game/PlayerAutoAttackTrigger.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/Scenes/Game/PlayerInstaller.h"
#include "Game/Scenes/Game/PlayerKnockBackTrigger.h"
#include "Game/Scenes/Game/PlayerTimeline.h"

namespace Vortane::Scenes::Game {

void PlayerTypes::Register() {
    // What the player's template is built of besides the player's own components.
    engine::AnimationComponents::Register();
    engine::TimelineComponents::Register();
    engine::PhysicsComponents::Register();
    engine::ComponentRegistry::Register<engine::ObjectContext>();
    engine::ComponentRegistry::Register<Player>();
    engine::ComponentRegistry::Register<PlayerInstaller>();
    engine::ComponentRegistry::Register<PlayerCharacter>();
    // PlayerController and PlayerAttacker have no include of their own above; their declarations
    // arrive through the other player headers, so trimming those includes can break this line and
    // the next.
    engine::ComponentRegistry::Register<PlayerController>();
    engine::ComponentRegistry::Register<PlayerAttacker>();
    engine::ComponentRegistry::Register<PlayerTimeline>();
    engine::ComponentRegistry::Register<PlayerKnockBackTrigger>();
    engine::ComponentRegistry::Register<PlayerAutoAttackTrigger>();
    engine::ComponentRegistry::Register<PlayerAutoAttackTarget>();
}

} // namespace Vortane::Scenes::Game
