// The player's game-thread cost per frame while it runs and attacks on a test stage: its loop,
// sensors, ground probe, run steps and motion steps, with the animation and physics they drive.
// Each frame scripts a drag across the stage with marked things in reach (automatic slashes), a
// release into a combo and a whirlslash, over and over. The reference, measured in the same run,
// is the same stage's frame without the player; the program prints the player's share of the
// 16.7 ms frame budget and its cost as a ratio to the bare frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Engine/Content/ContentAssets.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Game/CanvasDragInput.h"
#include "Game/EnterGoalSignal.h"
#include "Game/Layer.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/Scenes/Game/Player.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"
#include "Game/Scenes/Game/PlayerTypes.h"

namespace {

using namespace Vortane::Scenes::Game;
constexpr float kDt = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;

engine::RuntimeOptions BenchOptions() {
    engine::RuntimeOptions options;
    if (!std::getenv("VORTANE_ASSETS")) options.assetsPath = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    options.persistentDataPath = std::filesystem::temp_directory_path() / "vortane-bench";
    options.temporaryCachePath = options.persistentDataPath / "cache";
    return options;
}

// The stage of the player's tests: a Stage floor with marked, thin trigger props along the run, the
// drag input and a scene container; with `withPlayer` the player's template on it.
struct Stage {
    std::unique_ptr<engine::Runtime> runtime;
    std::shared_ptr<engine::DiContainer> scene = std::make_shared<engine::DiContainer>();
    engine::SceneObject* root = nullptr;
    long frame = 0;

    explicit Stage(bool withPlayer) : runtime(std::make_unique<engine::Runtime>(BenchOptions())) {
        engine::ContentAssets::Register();
        PlayerTypes::Register();
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* pad = engine::SceneObject::Create("DragInput", &canvas->transform());
        auto* rect = pad->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        pad->AddComponent<engine::Graphic>();
        auto* drag = pad->AddComponent<Vortane::CanvasDragInput>();
        engine::SignalBus::Install(*scene);
        auto bus = scene->Resolve<engine::SignalBus>();
        bus->DeclareSignal<Vortane::EnterGoalSignal>().OptionalSubscriber();
        bus->DeclareSignal<Vortane::PlayerDroppedDownSignal>().OptionalSubscriber();
        scene->Bind<Vortane::IInput>().FromInstance(drag);
        scene->Bind<const Player::Settings>().FromInstance(std::make_shared<const Player::Settings>(
            PlayerController::Settings::WithMoveSpeed(3.0f), PlayerAttacker::Settings()));
        scene->InjectHierarchy(*canvas);

        auto* floor = engine::SceneObject::Create("Stage");
        floor->SetLayer(Vortane::Layer::Stage);
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 1.0f, 40.0f});
        for (int i = 0; i < 12; ++i) {
            auto* prop = engine::SceneObject::Create("Prop");
            prop->transform().SetPosition({0.0f, 0.9f, -15.0f + 2.5f * i});
            auto* box = prop->AddComponent<engine::BoxCollider>();
            box->SetSize({0.6f, 1.8f, 0.2f});
            box->SetIsTrigger(true);
            prop->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            prop->AddComponent<PlayerAutoAttackTarget>();
        }
        if (withPlayer) {
            root = engine::SceneTemplate::Load("Templates/PlayerCharacter")->Instantiate();
            root->transform().SetPosition({0.0f, 0.0f, -16.0f});
            scene->InjectHierarchy(*root);
        }
        runtime->StepFrames(3, kDt);
    }

    // One frame of the script: a two-second run up the stage with its slashes, a release into a
    // combo, a whirlslash, then back to the start.
    void Step() {
        auto& input = runtime->input();
        const long t = frame++ % 240;
        if (t == 0) {
            if (root) {
                root->transform().SetPosition({0.0f, 0.0f, -16.0f});
                engine::Physics::SyncTransforms();
            }
            input.SetPointerPosition({400.0f, 300.0f, 0.0f});
            input.PressPointer();
        } else if (t == 1) {
            input.SetPointerPosition({400.0f, 500.0f, 0.0f});
        } else if (t == 120) {
            input.ReleasePointer();
        } else if (t == 180) {
            input.PressKey(Player::kWhirlslashKey);
        } else if (t == 181) {
            input.ReleaseKey(Player::kWhirlslashKey);
        }
        runtime->Step(kDt);
    }
};

double MeanFrameMs(Stage& stage, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) stage.Step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_PlayerFrame(benchmark::State& state) {
    double bareMs = 0.0;
    {
        Stage bare(false);
        MeanFrameMs(bare, 240);
        bareMs = MeanFrameMs(bare, 960);
    }
    Stage stage(true);
    MeanFrameMs(stage, 240); // warm up: every motion played once
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        stage.Step();
        ++frames;
    }
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(frames);
    const double playerMs = frameMs > bareMs ? frameMs - bareMs : 0.0;
    state.counters["bare_frame_ms"] = bareMs;
    state.counters["player_ms"] = playerMs;
    state.counters["budget_share"] = playerMs / kBudgetMs;
    state.counters["ratio_to_bare_frame"] = bareMs > 0.0 ? playerMs / bareMs : 0.0;
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
