/*
 * Waits for a blade contact on its own scene object, then turns the walking body into a loose one
 * with random spin and a push away from the player. It does not use the base class's hit stream,
 * which Enemy awaits to report the kill; the two detections share only the IsQualifyingHit test.
 * The controller is disabled last, after its collider and body have been used.
 */
#include "Game/Scenes/Game/Enemy/EnemyBlower.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Engine/Render/Mesh.h"
#include "Game/Layer.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"
#include "Game/Scenes/Game/Enemy/ReactionConstants.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerCharacter.h"

namespace Vortane::Scenes::Game {

using namespace ReactionConstants;

void EnemyBlower::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_renderer", _renderer);
    engine::Field(visitor, "_deadMaterial", _deadMaterial);
}

void EnemyBlower::InjectFields(engine::Injector& inject) {
    AttackReactor::InjectFields(inject);
    inject(_player);
}

engine::Task<> EnemyBlower::LoopTask(engine::CancellationToken ct) {
    auto& contacts = engine::ObservableTriggerTrigger::Of(sceneObject());
    bool hit = false;
    while (!ct.IsCancellationRequested()) {
        engine::Collider* other = co_await contacts.OnTriggerEnterAsync(ct);
        if (IsQualifyingHit(other)) {
            hit = true;
            break;
        }
    }
    // The loop also ends on cancellation without a hit, and the controller may have gone during
    // the wait.
    if (!hit || !controller()) co_return;

    engine::Rigidbody* body = controller()->rigidbody();
    if (controller()->collider()) controller()->collider()->sceneObject().SetLayer(Layer::Victim);
    if (body) {
        body->SetConstraints(engine::RigidbodyConstraints::None);
        // Each draw gets its own statement because the operands of one expression have no fixed
        // evaluation order; this way a given seed always yields the same throw.
        const float a = GetRandomRange(kBlowSpinMin, kBlowSpinMax);
        const float b = GetRandomRange(kBlowSpinMin, kBlowSpinMax);
        body->SetAngularVelocity((transform().right() * a + transform().up() * b) * kSpinScale);

        engine::Vector3 centre = engine::Vector3::zero();
        if (_renderer && _renderer->sharedMesh()) centre = _renderer->sharedMesh()->bounds().center;
        const engine::Vector3 from =
            _player && _player->character() ? _player->character()->transform().position() : engine::Vector3::zero();
        // With the player at the origin and the body's centre at (3, 0, 4), the distance is 5 and
        // the direction is (0.6, 0, 0.8).
        const engine::Vector3 d = engine::Vector3::Normalize(transform().position() + centre - from);
        const float c = GetRandomRange(kUpMin, kUpMax);
        body->AddForce(d * kPushSpeed + engine::Vector3::up() * c, engine::ForceMode::VelocityChange);
    }
    if (_renderer) {
        _renderer->SetMaterials({_deadMaterial});
        // The callback runs in a later frame, so it keeps a handle that can be tested instead of a
        // raw pointer. With no body the handle is null and nothing is hidden.
        engine::Handle<engine::SceneObject> bodyObject(body ? &body->sceneObject() : nullptr);
        WatchOutOfView(engine::Handle<engine::Renderer>(_renderer.get()), [bodyObject] {
            if (bodyObject) bodyObject->SetActive(false);
        });
    }
    controller()->Disable();
}

} // namespace Vortane::Scenes::Game
