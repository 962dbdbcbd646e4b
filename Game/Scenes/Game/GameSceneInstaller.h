#pragma once
#include <memory>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/Installer.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Game/CanvasDragInput.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelVO.h"
#include "Game/NextLevelVO.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/Player.h"

namespace Vortane::Scenes::Game {

/// Binds the game scene's objects: the drag input, the player, the hit-stop holder, the level's
/// template instance (made under the level container when the container resolves, and injected
/// from it), the next level and the combo counter.
class GameSceneInstaller final : public engine::Installer {
    ENGINE_COMPONENT(GameSceneInstaller)
public:
    /// Binds, in order, `IInput`, `Player`, `HitStopper`, `Level` (non-lazy), `NextLevelVO` and
    /// `ComboCounter`. Throws DataFileException naming the file when the level's template cannot be
    /// read, and InvalidOperationException when its root has no Level.
    void InstallBindings() override;
    /// The level after the current one: progression index + 1 (the last index of the range stays,
    /// as there is no index after it), picked from the catalogue.
    std::shared_ptr<NextLevelVO> PickNextLevel() const;

    /// The authored parts of the scene.
    void SetParts(CanvasDragInput* dragInput, Player* player, PlayableDirectorPlayer* hitStopper,
                  engine::Transform* levelContainer, ComboCounter* comboCounter) {
        _dragInput = dragInput;
        _player = player;
        _hitStopper = hitStopper;
        _levelContainer = levelContainer;
        _comboCounter = comboCounter;
    }

    void InjectFields(engine::Injector& inject) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Handle<CanvasDragInput> _dragInput;
    engine::Handle<Player> _player;
    engine::Handle<PlayableDirectorPlayer> _hitStopper;
    engine::Handle<engine::Transform> _levelContainer;
    engine::Handle<ComboCounter> _comboCounter;
    std::shared_ptr<const LevelVO> _level;
    std::shared_ptr<const LevelMastersVO> _levelMasters;
};

} // namespace Vortane::Scenes::Game
