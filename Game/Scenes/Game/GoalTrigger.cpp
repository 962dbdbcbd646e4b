/*
 * Turns physics contacts on the authored goal collider into a single EnterGoalSignal. Two flags
 * gate it, one set by the first valid contact and one by the drop signal, and neither is cleared
 * here.
 */
#include "Game/Scenes/Game/GoalTrigger.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Game/EnterGoalSignal.h"
#include "Game/PlayerDroppedDownSignal.h"

namespace Vortane::Scenes::Game {

void GoalTrigger::InjectFields(engine::Injector& inject) { inject(_signalBus); }

void GoalTrigger::VisitFields(engine::FieldVisitor& visitor) { engine::Field(visitor, "_trigger", _trigger); }

void GoalTrigger::Construct() {
    // A player who has dropped off the course has failed the level: the goal no longer counts.
    _signalBus->Subscribe<PlayerDroppedDownSignal>([this](const PlayerDroppedDownSignal&) { _dropped = true; }).AddTo(this);
    auto* trigger = _trigger.get();
    // With no collider authored there is nothing to watch, and this component fires no goal.
    if (!trigger) return;
    engine::ObservableTriggerTrigger::Of(trigger->sceneObject())
        .OnTriggerEnterAsObservable()
        .Subscribe([this](engine::Collider* const& other) {
            if (_fired || _dropped || !other || !other->CompareTag(PlayerTag)) return;
            // Set before firing, so a contact raised while the handlers run cannot fire a second
            // goal.
            _fired = true;
            _signalBus->Fire(EnterGoalSignal{});
        })
        .AddTo(this);
}

} // namespace Vortane::Scenes::Game
