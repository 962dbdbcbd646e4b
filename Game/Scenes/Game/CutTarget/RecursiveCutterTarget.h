#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/Material.h"
#include "Game/Scenes/Game/CutterTargetSettings.h"
#include "MeshSlicing/Cutter.h"
#include "MeshSlicing/ICutterTarget.h"

namespace Vortane::Scenes::Game {

class Player;
class PlayerAutoAttackTarget;

/// A prop the blade can cut again and again: each cut gives two pieces that become targets with one
/// generation fewer and fly apart; pieces of the last generation only fly, on the Victim layer.
/// Game thread.
class RecursiveCutterTarget final : public engine::Behaviour, public engine::Injectable, public MeshCutter::ICutterTarget {
    ENGINE_COMPONENT(RecursiveCutterTarget)
public:
    /// The delay between a cut and the pieces' own listening (milliseconds of game time).
    static constexpr int kPieceArmDelayMs = 500;

    /// Generations still to come (>= 0): the target cuts only at 1 or more.
    int count() const noexcept { return _count; }
    /// Density of the bodies of this target's pieces.
    float density() const noexcept { return _density; }
    /// The collider whose trigger contacts start a cut (null when gone).
    engine::Collider* collider() const noexcept { return _collider.get(); }
    /// The prop's body (null when none).
    engine::Rigidbody* rigidbody() const noexcept { return _rigidbody.get(); }

    /// Injected initialiser (also called by the parent target for its pieces): starts CutLoopTask
    /// when the count is 1 or more, ended when this component goes.
    void Construct() override;
    /// Waits for a blade contact, cuts, and hands the pieces on as new targets.
    engine::Task<> CutLoopTask(engine::CancellationToken ct);

    engine::Transform& transform() const override { return Component::transform(); }
    engine::SceneObject& ownerObject() const override { return sceneObject(); }
    std::shared_ptr<engine::Material> CutMaterial() const override { return _cutMaterial; }
    bool NeedsConvertLocal() const override;
    engine::SceneObject* MeshObject() const override;
    engine::Transform* MeshTransform() const override { return _mesh.get(); }
    std::string Name() const override;
    void Cutted(const std::vector<engine::Handle<engine::SceneObject>>&) override {}

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    int _count = 0;
    float _density = 1.0f;
    engine::Handle<engine::Transform> _mesh;
    engine::Handle<engine::Collider> _collider;
    engine::Handle<engine::Rigidbody> _rigidbody;
    std::shared_ptr<engine::Material> _cutMaterial;
    engine::Handle<PlayerAutoAttackTarget> _autoAttackTarget;
    engine::Handle<MeshCutter::Cutter> _cutter;
    std::shared_ptr<const CutterTargetSettings> _settings;
    engine::Handle<Player> _player;
};

} // namespace Vortane::Scenes::Game
