#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/AuthoredJson.h"
#include "Game/DebugSettings.h"
#include "Game/EnterGoalSignal.h"
#include "Game/GameSettings.h"
#include "Game/KillEnemySignal.h"
#include "Game/LevelMasterVO.h"
#include "Game/LevelVO.h"
#include "Game/LoadLevelSignal.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/StartLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"
#include "Support/RuntimeFixture.h"

namespace level_scene {

/// A runtime with a game scene's container: the signal bus with the level-flow signals, the
/// settings records (game settings from `gameJson`) and the level being played. Components made
/// with Add() are injected from it, as the scene context does. Counters of each fired signal.
class LevelScene : public testing_support::RuntimeTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit LevelScene(const nlohmann::json& gameJson = nlohmann::json::object(), std::int32_t levelIndex = 0,
                        bool showHowToControl = true) {
        engine::SignalBus::Install(*scene);
        scene->DeclareSignal<Vortane::StartLevelSignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::PlayerDroppedDownSignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::KillEnemySignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::UIRetrySignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::RetryLevelSignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::EnterGoalSignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::UIGoToNextLevelSignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::LoadNextLevelSignal>().OptionalSubscriber();
        scene->DeclareSignal<Vortane::LoadLevelSignal>().OptionalSubscriber();
        bus = scene->Resolve<engine::SignalBus>();
        settings = std::make_shared<const Vortane::GameSettings>(
            Vortane::GameSettings::FromJson(Vortane::AuthoredJson(gameJson, "test settings")));
        scene->Bind<const Vortane::GameSettings>().FromInstance(settings);
        scene->Bind<const Vortane::DebugSettings>().FromInstance(std::make_shared<const Vortane::DebugSettings>());
        level = std::make_shared<const Vortane::LevelVO>(
            std::make_shared<const Vortane::LevelMasterVO>("Levels/Level01", showHowToControl), levelIndex);
        scene->Bind<const Vortane::LevelVO>().FromInstance(level);
        Count<Vortane::StartLevelSignal>(starts);
        Count<Vortane::UIRetrySignal>(uiRetries);
        Count<Vortane::RetryLevelSignal>(retries);
        Count<Vortane::UIGoToNextLevelSignal>(uiNexts);
        Count<Vortane::LoadNextLevelSignal>(nexts);
        Count<Vortane::LoadLevelSignal>(loads);
    }

    /// A new object `name` with a T, injected from the scene container.
    template <class T>
    T* Add(const std::string& name = "Component") {
        auto* object = engine::SceneObject::Create(name);
        auto* component = object->AddComponent<T>();
        scene->InjectHierarchy(*object);
        return component;
    }

    /// Steps frames until `done` holds or `limit` frames have passed; answers whether it held.
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame(kDt);
        }
        return done();
    }
    /// Seconds of game time that pass from now until `done` holds, frame by frame (-1: not within `limit`).
    template <class F>
    float SecondsUntil(F done, int limit = 1200) {
        const float start = engine::Time::time();
        return FramesUntil(done, limit) ? engine::Time::time() - start : -1.0f;
    }

    template <class S>
    void Count(int& counter) {
        bus->Subscribe<S>([&counter](const S&) { ++counter; });
    }

    std::shared_ptr<engine::DiContainer> scene = std::make_shared<engine::DiContainer>();
    std::shared_ptr<engine::SignalBus> bus;
    std::shared_ptr<const Vortane::GameSettings> settings;
    std::shared_ptr<const Vortane::LevelVO> level;
    int starts = 0, uiRetries = 0, retries = 0, uiNexts = 0, nexts = 0, loads = 0;
};

} // namespace level_scene
