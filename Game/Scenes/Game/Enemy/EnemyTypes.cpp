#include "Game/Scenes/Game/Enemy/EnemyTypes.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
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

namespace {
template <class T>
void RegisterOnce(const char* typeName) {
    if (!engine::ComponentRegistry::Contains(typeName)) engine::ComponentRegistry::Register<T>();
}
} // namespace

void EnemyTypes::Register() {
    PlayerTypes::Register(); // bodies, colliders, object contexts, the auto-attack marker, animation
    RegisterOnce<engine::MeshCollider>("MeshCollider");
    RegisterOnce<engine::ParticleSystem>("ParticleSystem");
    RegisterOnce<engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterOnce<MeshCutter::CutterTarget>("CutterTarget");
    engine::ComponentRegistry::Register<Enemy>();
    engine::ComponentRegistry::Register<StandingEnemy>();
    engine::ComponentRegistry::Register<EnemyController>();
    engine::ComponentRegistry::Register<EnemyInstaller>();
    engine::ComponentRegistry::Register<EnemyBlower>();
    engine::ComponentRegistry::Register<EnemyCutter>();
    engine::ComponentRegistry::Register<EnemyGroup>();
    engine::ComponentRegistry::Register<RecursiveCutterTarget>();
}

} // namespace Vortane::Scenes::Game
