/*
 * Fills the component registry with what enemy and sliceable-prop templates are built of. It first
 * runs the player's and the renderer's registrations, then adds its own types one by one.
 */
#include "Game/Scenes/Game/Enemy/EnemyTypes.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Render/RenderComponents.h"
#include "Game/Scenes/Game/CutTarget/RecursiveCutterTarget.h"
#include "Game/Scenes/Game/Enemy/Enemy.h"
#include "Game/Scenes/Game/Enemy/EnemyBlower.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"
#include "Game/Scenes/Game/Enemy/EnemyCutter.h"
#include "Game/Scenes/Game/Enemy/EnemyGroup.h"
#include "Game/Scenes/Game/Enemy/EnemyInstaller.h"
#include "Game/Scenes/Game/Enemy/StandingEnemy.h"
#include "Game/Scenes/Game/PlayerTypes.h"
#include "MeshSlicing/CutterTarget.h"

namespace Vortane::Scenes::Game {

// A new enemy component needs a line here, or in one of the registrations called first, before a
// template can name it.
void EnemyTypes::Register() {
    PlayerTypes::Register(); // bodies, colliders, object contexts, the auto-attack marker, animation
    engine::RenderComponents::Register();
    engine::ComponentRegistry::Register<MeshCutter::CutterTarget>();
    engine::ComponentRegistry::Register<Enemy>();
    engine::ComponentRegistry::Register<StandingEnemy>();
    engine::ComponentRegistry::Register<EnemyController>();
    engine::ComponentRegistry::Register<EnemyInstaller>();
    engine::ComponentRegistry::Register<EnemyBlower>();
    // Registered under its concrete type, which is what a template names. StandingEnemy refers to
    // it through the base AttackReactor, which has no entry here.
    engine::ComponentRegistry::Register<EnemyCutter>();
    engine::ComponentRegistry::Register<EnemyGroup>();
    engine::ComponentRegistry::Register<RecursiveCutterTarget>();
}

} // namespace Vortane::Scenes::Game
