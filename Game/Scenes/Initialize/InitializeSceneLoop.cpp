/*
 * Starts the game up in a fixed order: frame pacing, one frame's wait, the bottom banner with its
 * white backing, then the level at the saved progress, handed to the game scene loader. It runs
 * once, from injection.
 */
#include "Game/Scenes/Initialize/InitializeSceneLoop.h"

#include <cstdint>
#include <string>

#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Math/Color.h"
#include "Game/LevelVO.h"
#include "Managers/Ads/BannerAdPosition.h"
#include "Managers/GeneratedScripts/AdCategory.h"

namespace Vortane::Scenes::Initialize {

void InitializeSceneLoop::InjectFields(engine::Injector& inject) {
    inject(_adManager);
    inject(_gameSceneLoader);
    inject(_levelMasters);
    inject(_levelProgress);
}

void InitializeSceneLoop::Construct() { LoopTask(GetCancellationTokenOnDestroy()).Forget(this); }

engine::Task<> InitializeSceneLoop::LoopTask(engine::CancellationToken ct) {
    // Vertical sync goes off so that the display's refresh does not set the pace in place of the
    // 60 frames per second requested next.
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
    co_await engine::NextFrame(ct);

    _adManager->ShowBannerBack(Torvask::AdCategory::Banner, engine::Color::white());
    _adManager->SetBannerAdPosition(Torvask::AdCategory::Banner, Torvask::BannerAdPosition::Bottom);
    _adManager->ShowBannerAd(Torvask::AdCategory::Banner);

    const std::int32_t index = _levelProgress->index();
    // The level keeps the progress index beside the master picked for it, so its number follows
    // progress: index 4 is logged as level 5.
    auto level = std::make_shared<const LevelVO>(_levelMasters->Pick(index), index);
    // A null master or an empty template name is logged as "no template", and loading still goes
    // ahead.
    engine::Debug::Log("Loading level " + std::to_string(level->number()) + " (" +
                       (level->master && !level->master->template_().empty() ? level->master->template_() : "no template") + ")");
    co_await _gameSceneLoader->LoadTask(std::move(level));
}

} // namespace Vortane::Scenes::Initialize
