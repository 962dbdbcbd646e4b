#include "Game/Scenes/Game/PlayerTypes.h"

#include "Engine/Animation/AnimationComponents.h"
#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Inject/ObjectContext.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Timeline/TimelineComponents.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"
#include "Game/Scenes/Game/PlayerAutoAttackTrigger.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/Scenes/Game/PlayerInstaller.h"
#include "Game/Scenes/Game/PlayerKnockBackTrigger.h"
#include "Game/Scenes/Game/PlayerTimeline.h"

namespace Vortane::Scenes::Game {

namespace {

template <class T>
void RegisterOnce(const char* typeName) {
    if (!engine::ComponentRegistry::Contains(typeName)) engine::ComponentRegistry::Register<T>();
}

} // namespace

void PlayerTypes::Register() {
    // What the player's template is built of besides the player's own components.
    engine::AnimationComponents::Register();
    engine::TimelineComponents::Register();
    RegisterOnce<engine::BoxCollider>("BoxCollider");
    RegisterOnce<engine::CapsuleCollider>("CapsuleCollider");
    RegisterOnce<engine::SphereCollider>("SphereCollider");
    RegisterOnce<engine::CharacterController>("CharacterController");
    RegisterOnce<engine::Rigidbody>("Rigidbody");
    RegisterOnce<engine::ObjectContext>("ObjectContext");
    engine::ComponentRegistry::Register<Player>();
    engine::ComponentRegistry::Register<PlayerInstaller>();
    engine::ComponentRegistry::Register<PlayerCharacter>();
    engine::ComponentRegistry::Register<PlayerController>();
    engine::ComponentRegistry::Register<PlayerAttacker>();
    engine::ComponentRegistry::Register<PlayerTimeline>();
    engine::ComponentRegistry::Register<PlayerKnockBackTrigger>();
    engine::ComponentRegistry::Register<PlayerAutoAttackTrigger>();
    engine::ComponentRegistry::Register<PlayerAutoAttackTarget>();
}

} // namespace Vortane::Scenes::Game
