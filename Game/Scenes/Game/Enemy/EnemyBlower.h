#pragma once
#include <memory>

#include "Engine/Core/Handle.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Game/Scenes/Game/Enemy/AttackReactor.h"

namespace Vortane::Scenes::Game {

class Player;

/// Knocks the whole enemy away, spinning, with the dead material, and hides it once out of view.
class EnemyBlower final : public AttackReactor {
    ENGINE_COMPONENT(EnemyBlower)
public:
    engine::Task<> ReactLoopTask(engine::CancellationToken ct) override { return LoopTask(ct); }
    /// Waits for the first qualifying blade contact on this object, then knocks the body away.
    engine::Task<> LoopTask(engine::CancellationToken ct);

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::SkinnedMeshRenderer> _renderer;
    std::shared_ptr<engine::Material> _deadMaterial;
    engine::Handle<Player> _player;
};

} // namespace Vortane::Scenes::Game
