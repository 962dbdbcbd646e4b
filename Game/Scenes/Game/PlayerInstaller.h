#pragma once
#include <memory>

#include "Engine/Core/Handle.h"
#include "Engine/Inject/Installer.h"
#include "Game/Scenes/Game/Player.h"

namespace Vortane::Scenes::Game {

class PlayerCharacter;
class PlayerTimeline;

/// Binds the player's parts into the container that runs it: the two settings parts, the body, the
/// motions and the two sensors (taken from the body). Game thread.
class PlayerInstaller final : public engine::Installer {
    ENGINE_COMPONENT(PlayerInstaller)
public:
    /// The six bindings, in order; called once by the context that runs this installer.
    void InstallBindings() override;
    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<PlayerCharacter> _character;
    engine::Handle<PlayerTimeline> _timeline;
    std::shared_ptr<const Player::Settings> _settings;
};

} // namespace Vortane::Scenes::Game
