#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"
#include "Game/Scenes/Game/CutTarget/CutResultVO.h"
#include "Game/Scenes/Game/Enemy/AttackReactor.h"
#include "MeshSlicing/Cutter.h"
#include "MeshSlicing/CutterTarget.h"

namespace Vortane::Scenes::Game {

class Player;

/// Slices the enemy along the blade's plane, retrying every other frame until a cut succeeds, and
/// throws the pieces apart as debris with the cut-face and dead materials. Game thread.
class EnemyCutter final : public AttackReactor {
    ENGINE_COMPONENT(EnemyCutter)
public:
    engine::Task<> ReactLoopTask(engine::CancellationToken ct) override { return LoopTask(ct); }
    /// Waits for the hit, cuts until a cut succeeds, then hides the body and throws the pieces.
    engine::Task<> LoopTask(engine::CancellationToken ct);
    /// One cut request along the plane of `cutterTransform` (its position, its up axis as normal).
    engine::Task<CutResultVO> CutTask(const engine::Transform& cutterTransform);

    /// The two materials a piece shows: its entry 1 (the cut-face material of a one-material mesh)
    /// and `dead`. A list shorter than two gives its last entry then `dead`; an empty one `dead` alone.
    static std::vector<std::shared_ptr<engine::Material>> PieceMaterials(
        const std::vector<std::shared_ptr<engine::Material>>& own, const std::shared_ptr<engine::Material>& dead);

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    float _density = 1.0f;
    std::shared_ptr<engine::Material> _deadMaterial;
    engine::Handle<engine::SceneObject> _victimRoot;
    engine::Handle<MeshCutter::CutterTarget> _cutterTarget;
    engine::Handle<MeshCutter::Cutter> _cutter;
    engine::Handle<Player> _player;
};

} // namespace Vortane::Scenes::Game
