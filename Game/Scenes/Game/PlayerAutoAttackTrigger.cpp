/*
 * Turns physics contacts with marked objects into a flag that lasts until the end of the frame.
 * Enter and stay reports are merged, filtered by the marker component and raise the flag; a
 * separate end-of-frame subscription lowers it, so a contact that goes on raises it again at its
 * next report.
 */
#include "Game/Scenes/Game/PlayerAutoAttackTrigger.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"

namespace Vortane::Scenes::Game {

void PlayerAutoAttackTrigger::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_collider", _collider); }

void PlayerAutoAttackTrigger::Construct() {
    // Without a collider nothing raises the flag and it stays false.
    if (_collider) {
        auto& contacts = engine::ObservableTriggerTrigger::Of(_collider->sceneObject());
        engine::Merge(contacts.OnTriggerEnterAsObservable(), contacts.OnTriggerStayAsObservable())
            .Where([](engine::Collider* other) {
                return other && other->sceneObject().GetComponent<PlayerAutoAttackTarget>() != nullptr;
            })
            .Subscribe([this](engine::Collider*) { _IsTriggeredFrame.SetValue(true); })
            .AddTo(this);
    }
    engine::EveryEndOfFrame().Subscribe([this](const long&) { _IsTriggeredFrame.SetValue(false); }).AddTo(this);
}

} // namespace Vortane::Scenes::Game
