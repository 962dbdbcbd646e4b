#pragma once
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace engine {
class Scene;
}

namespace Vortane::Scenes {

/// Builds the game scene: its context with the two game scene installers, the player, the level
/// container, the cameras and light, the hit-stop controller on real time, the combo counter, the
/// level loop with the debug reload, and the canvas with the drag input, the header, the combo,
/// cleared and failed panels and the tutorial. No button sits in the bottom band, where the banner
/// shows. The scene context runs once the builder returns. Game thread.
struct GameSceneBuilder {
    /// The fraction of the screen's height at its bottom left to the banner.
    static constexpr float BannerBand = 0.15f;
    /// Where the camera rig sits from the runner (world space: up and behind).
    static constexpr engine::Vector3 CameraFollowOffset{0.0f, 5.0f, -7.5f};
    /// Where it looks from the runner (world space: ahead along the course and a little up).
    static constexpr engine::Vector3 CameraLookAhead{0.0f, 1.0f, 7.0f};
    /// The sky the scene is drawn against (the main camera's clear colour).
    static constexpr engine::Color SkyColor{0.40f, 0.64f, 0.94f, 1.0f};
    /// The hit-stop effect's timeline (it slows the game's time scale for a moment).
    static constexpr const char* HitStopTimeline = "Timelines/HitStop";
    /// The combo panel's animation: the new count blinks in, pops large and flashes, then settles.
    static constexpr const char* ComboTimeline = "Timelines/ComboPop";
    /// The combo panel's opacity between its animations.
    static constexpr float ComboRestAlpha = 0.7f;
    /// Builds the scene's objects into the active scene.
    static void Build(engine::Scene& scene);
};

} // namespace Vortane::Scenes
