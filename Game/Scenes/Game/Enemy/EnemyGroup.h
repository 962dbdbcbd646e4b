#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/Injectable.h"
#include "Engine/Physics/Collider.h"

namespace Vortane::Scenes::Game {

/// Keeps a group of enemies hidden until the player's collider (tag "Player") enters the trigger;
/// reveals it once. Game thread.
class EnemyGroup final : public engine::Behaviour, public engine::Injectable {
    ENGINE_COMPONENT(EnemyGroup)
public:
    /// The tag of the collider that reveals a group.
    static constexpr const char* kPlayerTag = "Player";

    /// Injected initialiser: hides the group and listens on the trigger.
    void Construct() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<engine::Collider> _trigger;
    engine::Handle<engine::SceneObject> _group;
};

} // namespace Vortane::Scenes::Game
