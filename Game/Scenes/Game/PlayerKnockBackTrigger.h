#pragma once
#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reactive/ReactiveProperty.h"

namespace Vortane::Scenes::Game {

/// The sensor for living enemies that bump into the player: for one frame per contact its flag is
/// true and target() names the enemy's collider (set before the flag rises). Game thread.
class PlayerKnockBackTrigger final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(PlayerKnockBackTrigger)
public:
    /// True from a living enemy's contact until the end of that frame.
    engine::ReadOnlyReactiveProperty<bool> IsTriggeredFrame() const { return _IsTriggeredFrame.AsReadOnly(); }
    /// The enemy collider of the flagged contact; null whenever the flag is false.
    const engine::Collider* target() const { return _target.get(); }

    /// Injected initialiser: starts MainTask, ended when this component is destroyed.
    void Construct() override;
    /// The sensor loop: one contact a frame at most, until `ct` fires.
    engine::Task<> MainTask(engine::CancellationToken ct);
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Task<engine::Collider*> NextContactTask(engine::CancellationToken ct);

    engine::Handle<engine::Collider> _trigger;
    engine::ReactiveProperty<bool> _IsTriggeredFrame{false};
    engine::Handle<engine::Collider> _target;
};

} // namespace Vortane::Scenes::Game
