#pragma once
#include "Engine/Core/Handle.h"
#include "Foundation/PlayableDirectorPlayer.h"

namespace Vortane::Scenes::Game {

/// Holds the timeline controller of the hit-stop effect (authored in the game scene).
class HitStopper {
public:
    /// Holds `playableDirector_`.
    explicit HitStopper(engine::Handle<PlayableDirectorPlayer> playableDirector_)
        : playableDirector(std::move(playableDirector_)) {}

    /// The hit-stop effect's controller.
    const engine::Handle<PlayableDirectorPlayer> playableDirector;
};

} // namespace Vortane::Scenes::Game
