/*
 * Hides an enemy group at injection and arms a one-time trigger subscription that shows it.
 */
#include "Game/Scenes/Game/Enemy/EnemyGroup.h"

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"

namespace Vortane::Scenes::Game {

void EnemyGroup::VisitFields(engine::FieldVisitor& visitor) {
    engine::Field(visitor, "_trigger", _trigger);
    engine::Field(visitor, "_group", _group);
}

void EnemyGroup::Construct() {
    if (_group) _group->SetActive(false);
    // Without a trigger the group stays hidden, as nothing else here reveals it.
    if (!_trigger) return;
    engine::Handle<engine::SceneObject> group = _group;
    // The tag filter comes before First, so another collider entering does not use up the single
    // reveal.
    engine::ObservableTriggerTrigger::Of(_trigger->sceneObject())
        .OnTriggerEnterAsObservable()
        .Where([](engine::Collider* other) { return other && other->sceneObject().tag() == kPlayerTag; })
        .First()
        .Subscribe([group](engine::Collider*) {
            if (group) group->SetActive(true);
        })
        .AddTo(this);
}

} // namespace Vortane::Scenes::Game
