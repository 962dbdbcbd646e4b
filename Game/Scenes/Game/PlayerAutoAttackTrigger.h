#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reactive/ReactiveProperty.h"

namespace Vortane::Scenes::Game {

/// The reach of the automatic slash in front of the player: its flag is true from a contact of its
/// trigger collider with a thing marked PlayerAutoAttackTarget until the end of that frame. The
/// contacts arrive from the physics step (beginning and going-on ones). Game thread.
class PlayerAutoAttackTrigger final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(PlayerAutoAttackTrigger)
public:
    /// A marked thing is in reach in this frame; notifies on change, current value to a new subscriber.
    engine::ReadOnlyReactiveProperty<bool> IsTriggeredFrame() const { return _IsTriggeredFrame.AsReadOnly(); }

    /// Injected initialiser: listens to the trigger's contacts for as long as this object lives.
    void Construct() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::Collider> _collider;
    engine::ReactiveProperty<bool> _IsTriggeredFrame{false};
};

} // namespace Vortane::Scenes::Game
