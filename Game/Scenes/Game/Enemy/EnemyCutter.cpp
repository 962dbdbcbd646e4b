/*
 * Turns a blade hit into a mesh cut and the resulting pieces into physical debris. LoopTask takes
 * the blade's collider from the trigger stream, has CutTask slice along its transform and leaves
 * its loop only with a successful result. It then hides the whole body, gives the pieces
 * colliders, rigid bodies and a push, swaps their materials through PieceMaterials and finally
 * stops the controller. Until a cut succeeds, nothing about the enemy changes.
 */
#include "Game/Scenes/Game/Enemy/EnemyCutter.h"

#include <optional>

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Foundation/SceneObjectExtensions.h"
#include "Game/Layer.h"
#include "Game/Scenes/Game/CutTarget/CutterExtensions.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"
#include "Game/Scenes/Game/Enemy/ReactionConstants.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerCharacter.h"

namespace Vortane::Scenes::Game {

using namespace ReactionConstants;

void EnemyCutter::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_density", _density);
    engine::Field(visitor, "_deadMaterial", _deadMaterial);
    engine::Field(visitor, "_victimRoot", _victimRoot);
    engine::Field(visitor, "_cutterTarget", _cutterTarget);
}

void EnemyCutter::InjectFields(engine::Injector& inject) {
    AttackReactor::InjectFields(inject);
    inject(_cutter);
    inject(_player);
}

std::vector<std::shared_ptr<engine::Material>> EnemyCutter::PieceMaterials(
    const std::vector<std::shared_ptr<engine::Material>>& own, const std::shared_ptr<engine::Material>& dead) {
    // A list {skin, cut} gives {cut, dead}: entry 0 and anything past entry 1 are dropped.
    if (own.size() >= 2) return {own[1], dead};
    if (own.size() == 1) return {own[0], dead};
    return {dead};
}

engine::Task<CutResultVO> EnemyCutter::CutTask(const engine::Transform& cutterTransform) {
    // Dereferences the cutter unchecked, so a caller must first make sure it is there, as LoopTask
    // does.
    return CutterExtensions::CutAsyncTask(*_cutter,
                                          engine::Handle<MeshCutter::ICutterTarget>(_cutterTarget.get(), _cutterTarget.get()),
                                          cutterTransform);
}

engine::Task<> EnemyCutter::LoopTask(engine::CancellationToken ct) {
    // Empty until the first attempt. The loop is left by break only after a success, so the code
    // below it can read the result without a check.
    std::optional<CutResultVO> result;
    for (;;) {
        if (ct.IsCancellationRequested()) co_return;
        // A retry cuts along the blade the stream gives at that time, not the one of the first
        // attempt.
        engine::Handle<engine::Collider> blade = co_await engine::NextValueTask(TriggerAsObservable(), ct);
        if (blade && _cutter && _cutterTarget) {
            result.emplace(co_await CutTask(blade->transform()));
            if (result->success) break;
        }
        // Reached after a failed cut and also when the blade, cutter or target is gone. The wait
        // keeps the loop from spinning within one frame if the stream has a value ready.
        co_await engine::NextFrame(ct);
    }

    if (_victimRoot) _victimRoot->SetActive(false);
    std::vector<engine::Handle<engine::Renderer>> renderers;
    const engine::Vector3 from =
        _player && _player->character() ? _player->character()->transform().position() : engine::Vector3::zero();

    for (const auto& piece : result->cuttedObjects) {
        if (!piece) continue;
        engine::SceneObject* formerParent = piece->parent();
        // The piece must move under the enemy before its former parent is destroyed, or it would
        // be destroyed along with that parent.
        piece->transform().SetParent(&transform(), true);
        if (formerParent) SceneObjectExtensions::Destroy(*formerParent);

        auto* renderer = piece->GetComponentInChildren<engine::MeshRenderer>();
        // A piece without a renderer stays under the enemy but gets no collider, body or push.
        if (!renderer) continue;
        renderers.emplace_back(renderer);
        // The callback holds a handle, not the object, because the piece may be gone by the time
        // it leaves the view.
        engine::Handle<engine::SceneObject> pieceHandle(piece.get());
        WatchOutOfView(engine::Handle<engine::Renderer>(renderer), [pieceHandle] {
            if (pieceHandle) pieceHandle->SetActive(false);
        });

        engine::SceneObject& holder = renderer->sceneObject();
        // A mesh collider has to be convex to work on a moving rigid body.
        holder.AddComponent<engine::MeshCollider>()->SetConvex(true);
        auto* body = holder.AddComponent<engine::Rigidbody>();
        body->SetDensity(_density);
        piece->SetLayer(Layer::Victim);

        const float a = GetRandomRange(kPieceSpinMin, kPieceSpinMax);
        const float b = GetRandomRange(kPieceSpinMin, kPieceSpinMax);
        // Spins about the enemy's axes, not the piece's. A draw of 20 for a, scaled by pi, is
        // about 62.8 rad/s around the right axis.
        body->SetAngularVelocity((transform().right() * a + transform().up() * b) * kSpinScale);

        engine::Vector3 centre = engine::Vector3::zero();
        if (auto* filter = holder.GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh())
            centre = filter->sharedMesh()->bounds().center;
        const engine::Vector3 d = engine::Vector3::Normalize(transform().position() + centre - from);
        const float c = GetRandomRange(kUpMin, kUpMax);
        // VelocityChange ignores mass, so large and small pieces get the same launch speed
        // whatever the density: 10 m/s along d plus 10 to 15 m/s upward.
        body->AddForce(d * kPushSpeed + engine::Vector3::up() * c, engine::ForceMode::VelocityChange);
    }

    for (const auto& renderer : renderers) {
        if (!renderer) continue;
        renderer->SetMaterials(PieceMaterials(renderer->materials(), _deadMaterial));
    }
    // Nothing is awaited after the successful cut, so hiding the body, throwing the pieces and
    // stopping the walk happen in one go.
    if (controller()) controller()->Disable();
}

} // namespace Vortane::Scenes::Game
