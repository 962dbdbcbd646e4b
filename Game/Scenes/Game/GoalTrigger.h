#pragma once
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Physics/Collider.h"

namespace Vortane::Scenes::Game {

/// The goal area at the end of a level: the first contact by a collider tagged "Player" fires
/// EnterGoalSignal, once per scene load, and
/// not at all once the player has dropped (PlayerDroppedDownSignal). Game thread.
class GoalTrigger final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(GoalTrigger)
public:
    /// The tag of the player's collider.
    static constexpr const char* PlayerTag = "Player";

    /// Injected initialiser: subscribes to the goal area's trigger contacts until the component goes.
    void Construct() override;

    /// The authored goal area.
    void SetTrigger(engine::Collider* trigger) { _trigger = trigger; }

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::Collider> _trigger;
    std::shared_ptr<engine::SignalBus> _signalBus;
    bool _fired = false;
    bool _dropped = false;
};

} // namespace Vortane::Scenes::Game
