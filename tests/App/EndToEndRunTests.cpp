#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "App/DesktopApp.h"
#include "App/InputScript.h"
#include "App/Options.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"
#include "Game/Bootstrap.h"
#include "Game/EnterGoalSignal.h"
#include "Game/KillEnemySignal.h"
#include "Game/Layer.h"
#include "Game/LevelProgressSaveData.h"
#include "Game/LevelVO.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/ProjectInstallerTesting.h"
#include "Game/Scenes/Game/Enemy/EnemyCutter.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerCharacter.h"
#include "Game/Scenes/Game/UI/ClearedGroup.h"
#include "Game/Scenes/Game/UI/FailedGroup.h"
#include "Game/Scenes/Game/UI/HeaderGroup.h"
#include "Game/StartLevelSignal.h"
#include "Game/StartupFixture.h"
#include "Managers/Ads/AdManagerTesting.h"

using namespace Vortane;

namespace {

std::filesystem::path ScriptPath(const char* name) {
    return testing_support::AssetsPath().parent_path() / "tests" / "App" / "EndToEnd" / name;
}

/// One game scene of a run as the player saw it: frames are the desktop program's, counted from
/// the first step after the start-up scene loaded; -1 for what never happened.
struct LevelSeen {
    int number = 0;
    std::string header;
    int loadedFrame = -1;
    int startFrame = -1;
    int goalFrame = -1;
    int dropFrame = -1;
    int clearedShownFrame = -1;
    int failedShownFrame = -1;
    std::vector<int> killFrames;
    int killsWithFingerDown = 0; // kills while the drag was held: the automatic slashes' hits
    std::vector<std::pair<std::string, int>> slicedEnemies; // enemies whose body lies in cut pieces, and since when
};

/// The desktop program's boot and loop in-process: the real start-up (the consent gate, the service
/// kit with its Android modules over the simulated device and vendor SDKs, the start-up scene, the
/// game scene of the saved level) driven at 60 Hz by an --input script through the program's own
/// script player. Unlike the start-up tests it keeps the game's own ad module, so an interstitial
/// request goes through the ads manager and module to the simulated ad SDK.
class EndToEnd : public game_testing::StartupTest {
protected:
    static constexpr std::int32_t kSeed = 16;

    EndToEnd() {
        ProjectInstallerTesting::SetAdsManagerStarter({});
        // Each look at the clock comes half a minute after the one before: the interval between
        // interstitials never holds a request back, whatever the run's pace.
        Torvask::AdManagerTesting::SetClock([ticks = std::int64_t{0}]() mutable { return ticks += 310'000'000; });
        engine::Random::InitState(kSeed);
    }
    ~EndToEnd() override {
        runtime.reset(); // while the simulated device is still there, as the start-up tests do
        Torvask::AdManagerTesting::SetClock({});
    }

    /// Boots as the program does and plays `script` for `frames` frames.
    void Play(const char* script, int frames) {
        const app::InputScript input = app::InputScript::Load(ScriptPath(script));
        Bootstrap(*runtime);
        runtime->LoadSceneNow(InitializeSceneName);
        android->WaitForIdle(); // the consent answer is in before the first frame, as on a quick device
        const bool trace = std::getenv("VORTANE_E2E_TRACE") != nullptr;
        for (int frame = 0; frame < frames; ++frame) {
            input.Apply(frame, runtime->input());
            _frame = frame;
            Frame();
            Watch(frame);
            if (trace && frame % 30 == 0 && _body) {
                const engine::Vector3 p = _body->position();
                std::printf("frame %d level %d at (%.2f, %.2f, %.2f) kills %d\n", frame, levels.back().number, p.x, p.y, p.z,
                            static_cast<int>(levels.back().killFrames.size()));
            }
        }
        android->WaitForIdle();
        if (trace) std::printf("%s", Timeline().c_str());
    }

    /// The analytics SDK's events as "name level", in order.
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> events;
        for (const auto& call : android->CallsTo("com.google.firebase.analytics.FirebaseAnalytics", "logEvent")) {
            std::string line = std::get<std::string>(call.args[0]);
            const auto bundle = android->BundleEntries(engine::android::JavaObject(std::get<engine::android::ObjectRef>(call.args[1])));
            for (const auto& [key, value] : bundle)
                if (key == "level") line += " " + std::get<std::string>(value);
            events.push_back(line);
        }
        return events;
    }
    /// The "time" parameter of the first analytics event `name`; -1 when there is none.
    double EventTime(const std::string& name) const {
        for (const auto& call : android->CallsTo("com.google.firebase.analytics.FirebaseAnalytics", "logEvent")) {
            if (std::get<std::string>(call.args[0]) != name) continue;
            const auto bundle = android->BundleEntries(engine::android::JavaObject(std::get<engine::android::ObjectRef>(call.args[1])));
            for (const auto& [key, value] : bundle)
                if (key == "time") return std::get<double>(value);
        }
        return -1.0;
    }
    /// The level events of AnalyticsEvents (the kit's own events left out).
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> events;
        for (const auto& e : AnalyticsEvents())
            if (e.rfind("level_", 0) == 0) events.push_back(e);
        return events;
    }
    /// Interstitials the simulated ad SDK was asked to show.
    std::size_t InterstitialShows() const {
        return android->CallsTo("com.applovin.mediation.ads.MaxInterstitialAd", "showAd").size();
    }
    /// The saved progress index as the file in the data folder holds it; -1 without a file.
    int SavedIndex() const {
        std::ifstream file(data.path() / "SaveData" / "LevelProgress.json");
        if (!file) return -1;
        return nlohmann::json::parse(file).at("_index").get<int>();
    }
    std::string Timeline() const {
        std::string text;
        for (const auto& entry : log.Entries())
            if (entry.level != engine::LogLevel::Info || std::getenv("VORTANE_E2E_TRACE")) text += entry.message + "\n";
        for (const auto& l : levels) {
            text += "level " + std::to_string(l.number) + " header '" + l.header + "' loaded " + std::to_string(l.loadedFrame) +
                    " start " + std::to_string(l.startFrame) + " goal " + std::to_string(l.goalFrame) + " drop " +
                    std::to_string(l.dropFrame) + " cleared " + std::to_string(l.clearedShownFrame) + " failed " +
                    std::to_string(l.failedShownFrame) + " kills at";
            for (int f : l.killFrames) text += " " + std::to_string(f);
            for (const auto& [name, f] : l.slicedEnemies) text += ", " + name + " in pieces at " + std::to_string(f);
            text += "\n";
        }
        return text;
    }

    std::vector<LevelSeen> levels;

private:
    static bool Shown(const engine::CanvasGroup* group) { return group && group->alpha() == 1.0f && group->interactable(); }

    void Watch(int frame) {
        engine::Scene& scene = runtime->activeScene();
        if (scene.name() != "Game") return;
        auto contexts = scene.FindObjectsOfType<engine::SceneContext>(true);
        if (contexts.empty()) return;
        auto container = contexts.front()->container();
        if (container != _container) Enter(scene, container, frame);
        LevelSeen& level = levels.back();
        auto* cleared = _cleared.get();
        if (level.clearedShownFrame < 0 && cleared && Shown(cleared->sceneObject().GetComponent<engine::CanvasGroup>()))
            level.clearedShownFrame = frame;
        auto* failed = _failed.get();
        if (level.failedShownFrame < 0 && failed && Shown(failed->sceneObject().GetComponent<engine::CanvasGroup>()))
            level.failedShownFrame = frame;
        for (auto* enemy : scene.FindObjectsOfType<Scenes::Game::EnemyCutter>(true)) {
            int pieces = 0;
            for (const auto& child : enemy->sceneObject().children())
                if (child->layer() == Layer::Victim) ++pieces;
            const std::string& name = enemy->sceneObject().name();
            auto seen = [&name](const auto& sliced) { return sliced.first == name; };
            if (pieces >= 2 && std::none_of(level.slicedEnemies.begin(), level.slicedEnemies.end(), seen))
                level.slicedEnemies.emplace_back(name, frame);
        }
    }

    void Enter(engine::Scene& scene, std::shared_ptr<engine::DiContainer> container, int frame) {
        _container = container;
        _subscriptions.clear();
        LevelSeen seen;
        seen.number = container->Resolve<const LevelVO>()->number();
        seen.loadedFrame = frame;
        auto headers = scene.FindObjectsOfType<Scenes::Game::UI::HeaderGroup>(true);
        if (!headers.empty()) seen.header = headers.front()->sceneObject().GetComponent<engine::Text>()->text();
        levels.push_back(seen);
        auto cleared = scene.FindObjectsOfType<Scenes::Game::UI::ClearedGroup>(true);
        _cleared = cleared.empty() ? nullptr : cleared.front();
        auto failed = scene.FindObjectsOfType<Scenes::Game::UI::FailedGroup>(true);
        _failed = failed.empty() ? nullptr : failed.front();
        auto players = scene.FindObjectsOfType<Scenes::Game::Player>(true);
        _body = players.empty() ? nullptr : &players.front()->character()->transform();

        auto bus = container->Resolve<engine::SignalBus>();
        const std::size_t at = levels.size() - 1;
        auto mark = [this, at](int LevelSeen::*field) {
            return [this, at, field](const auto&) {
                if (levels[at].*field < 0) levels[at].*field = _frame;
            };
        };
        _subscriptions.emplace_back(bus->Subscribe<StartLevelSignal>(mark(&LevelSeen::startFrame)));
        _subscriptions.emplace_back(bus->Subscribe<EnterGoalSignal>(mark(&LevelSeen::goalFrame)));
        _subscriptions.emplace_back(bus->Subscribe<PlayerDroppedDownSignal>(mark(&LevelSeen::dropFrame)));
        _subscriptions.emplace_back(bus->Subscribe<KillEnemySignal>([this, at](const KillEnemySignal&) {
            levels[at].killFrames.push_back(_frame);
            if (runtime->input().GetMouseButton(0)) ++levels[at].killsWithFingerDown;
        }));
    }

    int _frame = 0;
    std::shared_ptr<engine::DiContainer> _container;
    std::vector<engine::ScopedDisposable> _subscriptions;
    engine::Handle<Scenes::Game::UI::ClearedGroup> _cleared;
    engine::Handle<Scenes::Game::UI::FailedGroup> _failed;
    engine::Handle<engine::Transform> _body;
};

// Level 1 from a first start: a held drag starts it and runs the player up the course, whose
// automatic slashes cut an enemy; at the goal the analytics module hears the level's start and
// end and the progress is saved; the cleared panel shows, and its next button, pressed where it
// shows, requests an interstitial and loads level 2.
TEST_F(EndToEnd, TheFirstLevelIsClearedAndItsNextButtonLoadsTheSecond) {
    Play("level1-clear.json", 2800);
    SCOPED_TRACE(Timeline());
    ASSERT_GE(levels.size(), 2u) << "level 2 was loaded";
    const LevelSeen& first = levels[0];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.header, "1");
    EXPECT_GE(first.startFrame, 0) << "the drag started the level";
    EXPECT_GT(first.goalFrame, first.startFrame);
    EXPECT_LT(first.dropFrame, 0) << "no fall on the way";
    EXPECT_FALSE(first.slicedEnemies.empty()) << "an enemy was cut by a slash";
    EXPECT_GT(first.killsWithFingerDown, 0) << "killed by the automatic slashes of the run";
    EXPECT_GT(first.clearedShownFrame, first.goalFrame) << "the cleared panel showed";
    EXPECT_LT(first.failedShownFrame, 0);

    EXPECT_EQ(SavedIndex(), 1) << "the progress is saved as the next level";
    EXPECT_EQ(InterstitialShows(), 1u) << "the next button's level load asked for an interstitial";
    const LevelSeen& second = levels[1];
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(second.header, "2");
    EXPECT_GT(second.loadedFrame, first.clearedShownFrame);
    EXPECT_LT(second.startFrame, 0) << "level 2 waits for its first touch";
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{"level_loaded 1", "level_start 1", "level_end 1", "level_unloaded 1",
                                                      "level_loaded 2"}));
    // Frames of 1/60 s of real time from the start to the goal, whatever the hit-stops did to game time.
    EXPECT_NEAR(EventTime("level_end"), (first.goalFrame - first.startFrame) / 60.0, 2.5 / 60.0);
}

// A second first start: the player is knocked off the stage, the failed panel shows, its retry
// button reloads level 1, and the saved progress stays where it was.
TEST_F(EndToEnd, AFallShowsTheFailedPanelAndTheRetryReloadsTheLevelLeavingTheProgress) {
    Play("level1-fall.json", 1600);
    SCOPED_TRACE(Timeline());
    ASSERT_GE(levels.size(), 2u) << "the level was reloaded";
    const LevelSeen& first = levels[0];
    EXPECT_EQ(first.number, 1);
    EXPECT_GE(first.startFrame, 0);
    EXPECT_GT(first.dropFrame, first.startFrame) << "the player fell";
    EXPECT_LT(first.goalFrame, 0);
    EXPECT_GT(first.failedShownFrame, first.dropFrame) << "the failed panel showed";
    EXPECT_LT(first.clearedShownFrame, 0);
    EXPECT_EQ(levels[1].number, 1) << "the retry plays the same level";
    EXPECT_EQ(levels[1].header, "1");
    EXPECT_EQ(InterstitialShows(), 1u) << "every level load asks for one, the retry's too";
    EXPECT_EQ(SavedIndex(), -1) << "nothing was saved";
    EXPECT_EQ(LevelProgressSaveData::Instance()->index(), 0) << "a first run's progress stays at level 1";
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{"level_loaded 1", "level_start 1", "level_failed 1", "level_unloaded 1",
                                                      "level_loaded 1"}));
    EXPECT_NEAR(EventTime("level_failed"), (first.dropFrame - first.startFrame) / 60.0, 2.5 / 60.0);
}

/// The desktop program itself, headless, over the same scripts, asked for pictures as
/// `make screenshots` asks: what the player sees of the end panels.
class DesktopPictures : public ::testing::Test {
protected:
    DesktopPictures() { Forget(); }
    ~DesktopPictures() override { Forget(); }

    /// Runs the program over `script` for `frames` frames at 180 x 320 pixels and returns the
    /// pictures of frames `at`, in order.
    std::vector<std::shared_ptr<engine::Texture>> Pictures(const char* script, int frames, std::vector<int> at) {
        app::Options options;
        options.headless = true;
        options.quiet = true;
        options.frames = frames;
        options.width = 180;
        options.height = 320;
        options.inputPath = ScriptPath(script).string();
        options.dataPath = data.path().string();
        options.assetsPath = testing_support::AssetsPath().string();
        for (int frame : at) options.screenshotsAt.push_back({frame, (out.path() / (std::to_string(frame) + ".png")).string()});
        EXPECT_EQ(app::Run(options), 0);
        std::vector<std::shared_ptr<engine::Texture>> pictures;
        for (int frame : at) pictures.push_back(engine::Texture::LoadFromFile(out.path() / (std::to_string(frame) + ".png")));
        return pictures;
    }
    /// The pixel at the screen point (x, y) in screen units (1920 high, origin bottom-left).
    static engine::Color At(const engine::Texture& picture, float x, float y) {
        const float scale = static_cast<float>(picture.height()) / 1920.0f;
        return picture.GetPixel(static_cast<int>(x * scale), picture.height() - 1 - static_cast<int>(y * scale));
    }
    /// Mean brightness of the bottom fifth of the picture, below every panel element.
    static float BottomBrightness(const engine::Texture& picture) {
        float sum = 0.0f;
        int count = 0;
        for (int y = picture.height() * 4 / 5; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x, ++count) {
                const engine::Color c = picture.GetPixel(x, y);
                sum += (c.r + c.g + c.b) / 3.0f;
            }
        return sum / static_cast<float>(count);
    }
    static void ExpectButtonAt(const engine::Texture& picture, const char* which) {
        // Inside the button the scripts press at (540, 787), clear of its label.
        const engine::Color c = At(picture, 330, 700);
        EXPECT_GT(c.r, 0.8f) << which << " button: " << c.r << " " << c.g << " " << c.b;
        EXPECT_GT(c.g, 0.55f) << which;
        EXPECT_LT(c.b, 0.4f) << which;
    }

    testing_support::TempFolder data;
    testing_support::TempFolder out;

private:
    static void Forget() { game_testing::ForgetProcessState(); }
};

// The cleared panel dims the level and shows its next button where the script presses it; the
// frame before it shows, at the goal, is undimmed.
TEST_F(DesktopPictures, TheClearedPanelDimsTheLevelAndShowsItsNextButton) {
    const auto pictures = Pictures("level1-clear.json", 2450, {2000, 2400});
    ASSERT_EQ(pictures.size(), 2u);
    ExpectButtonAt(*pictures[1], "next");
    EXPECT_LT(BottomBrightness(*pictures[1]), 0.75f * BottomBrightness(*pictures[0])) << "dimmed";
}

TEST_F(DesktopPictures, TheFailedPanelShowsItsRetryButton) {
    const auto pictures = Pictures("level1-fall.json", 1400, {1350});
    ASSERT_EQ(pictures.size(), 1u);
    ExpectButtonAt(*pictures[0], "retry");
}

} // namespace
