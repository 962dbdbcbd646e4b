/*
 * Takes a prop through one successful cut and hands its role to the pieces. The loop waits for
 * trigger contacts on the collider and retries until the cutter reports success. It then destroys
 * the mesh object and equips each piece with a new target, collider and body. The parent calls
 * Construct on those targets itself after a delay, so their fields must be filled in by then. The
 * parent component goes last, because its own token governs that delay.
 */
#include "Game/Scenes/Game/CutTarget/RecursiveCutterTarget.h"

#include <algorithm>
#include <optional>

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Foundation/SceneObjectExtensions.h"
#include "Game/Layer.h"
#include "Game/Scenes/Game/CutTarget/CutterExtensions.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"
#include "Game/Scenes/Game/PlayerCharacter.h"

namespace Vortane::Scenes::Game {

namespace {
engine::ForceMode ToEngine(ForceMode mode) {
    switch (mode) {
    case ForceMode::Acceleration: return engine::ForceMode::Acceleration;
    case ForceMode::Impulse: return engine::ForceMode::Impulse;
    case ForceMode::VelocityChange: return engine::ForceMode::VelocityChange;
    case ForceMode::Force: break;
    }
    return engine::ForceMode::Force;
}
} // namespace

void RecursiveCutterTarget::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_count", _count);
    engine::Field(visitor, "_density", _density);
    engine::Field(visitor, "_mesh", _mesh);
    engine::Field(visitor, "_collider", _collider);
    engine::Field(visitor, "_rigidbody", _rigidbody);
    engine::Field(visitor, "_cutMaterial", _cutMaterial);
    engine::Field(visitor, "_autoAttackTarget", _autoAttackTarget);
    // A negative count becomes 0, for which Construct starts no loop.
    _count = std::max(_count, 0);
}

void RecursiveCutterTarget::InjectFields(engine::Injector& inject) {
    inject(_cutter);
    inject(_settings);
    inject(_player);
}

bool RecursiveCutterTarget::NeedsConvertLocal() const {
    auto* object = MeshObject();
    return object && object->GetComponent<engine::SkinnedMeshRenderer>() != nullptr;
}

engine::SceneObject* RecursiveCutterTarget::MeshObject() const { return _mesh ? &_mesh->sceneObject() : nullptr; }

std::string RecursiveCutterTarget::Name() const { return _mesh ? _mesh->sceneObject().name() : std::string(); }

void RecursiveCutterTarget::Construct() {
    if (_count >= 1) CutLoopTask(GetCancellationTokenOnDestroy()).Forget(this);
}

engine::Task<> RecursiveCutterTarget::CutLoopTask(engine::CancellationToken ct) {
    if (!_collider) co_return;
    auto& contacts = engine::ObservableTriggerTrigger::Of(_collider->sceneObject());
    // CutResultVO has const members and cannot be assigned, so each attempt rebuilds it in place
    // with emplace. The loop is left for the code below only after a successful emplace, so the
    // result is set there.
    std::optional<CutResultVO> result;
    for (;;) {
        if (ct.IsCancellationRequested()) co_return;
        engine::Collider* other = co_await contacts.OnTriggerEnterAsync(ct);
        if (!other || other->sceneObject().layer() != Layer::HitTrigger || !_cutter) continue;
        result.emplace(co_await CutterExtensions::CutAsyncTask(
            *_cutter, engine::Handle<MeshCutter::ICutterTarget>(this, this), other->transform()));
        if (result->success) break;
        // After a failed cut the loop lets a frame pass before it listens again.
        co_await engine::NextFrame(ct);
    }

    if (_mesh) SceneObjectExtensions::Destroy(_mesh->sceneObject());

    // The explosion starts at the player's character, or at this prop when there is none.
    const engine::Vector3 centre =
        _player && _player->character() ? _player->character()->transform().position() : transform().position();
    // Without a plane the normal is zero, which cancels the separating impulse below but not the
    // torque.
    const engine::Vector3 normal = result->plane ? result->plane->Normal() : engine::Vector3::zero();
    std::vector<engine::Handle<RecursiveCutterTarget>> created;
    for (std::size_t i = 0; i < result->cuttedObjects.size(); ++i) {
        engine::SceneObject* piece = result->cuttedObjects[i].get();
        if (!piece || !piece->parent()) continue;
        // The sign drives the halves apart: with a normal of (0, 1, 0), piece 0 gets the impulse
        // (0, 2, 0) and piece 1 gets (0, -2, 0), and their spins about x are opposite too.
        const float side = i == 0 ? 1.0f : -1.0f;

        piece->SetLayer(sceneObject().layer());
        engine::SceneObject& root = *piece->parent();
        root.transform().SetParent(&transform(), true);
        // Comes after SetParent so that the recursive change reaches this piece as well. The root
        // copies the resulting layer further down.
        if (_count <= 1) SceneObjectExtensions::SetLayerRecursively(sceneObject(), Layer::Victim);

        auto* t = root.AddComponent<RecursiveCutterTarget>();
        // A prop with count 2 gives pieces with count 1, which can be cut once more; the pieces of
        // those get 0 and stay whole.
        t->_count = _count - 1;
        root.SetLayer(sceneObject().layer());
        t->_cutter = _cutter;
        t->_cutMaterial = _cutMaterial;
        t->_settings = _settings;
        t->_player = _player;
        t->_mesh = engine::Handle<engine::Transform>(&piece->transform());

        auto* collider = piece->AddComponent<engine::MeshCollider>();
        collider->SetConvex(true);
        t->_collider = engine::Handle<engine::Collider>(collider);
        t->_autoAttackTarget = engine::Handle<PlayerAutoAttackTarget>(collider->sceneObject().AddComponent<PlayerAutoAttackTarget>());

        auto* body = piece->AddComponent<engine::Rigidbody>();
        t->_rigidbody = engine::Handle<engine::Rigidbody>(body);
        body->SetDensity(_density);

        if (_settings)
            body->AddExplosionForce(_settings->force(), centre, _settings->radius(), _settings->upwardsModifier(),
                                    ToEngine(_settings->forceMode()));
        body->AddForce(normal * (side * 2.0f), engine::ForceMode::Impulse);
        body->AddTorque(engine::Vector3(1.0f, 0.0f, 0.0f) * (side * 100.0f), engine::ForceMode::VelocityChange);
        created.emplace_back(t);
    }

    // The pieces have no running loop until this delay ends, so a blade contact in the meantime
    // does not cut them.
    co_await engine::Delay(kPieceArmDelayMs, false, ct);
    // A piece may have been destroyed during the delay, hence the handle check.
    for (const auto& t : created)
        if (t) t->Construct();
    // Removes the component and not its scene object, which is now the parent of the pieces'
    // roots.
    ComponentExtensions::Destroy(*this);
}

} // namespace Vortane::Scenes::Game
