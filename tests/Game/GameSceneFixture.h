#pragma once
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Scene.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SignalBus.h"
#include "Game/Bootstrap.h"
#include "StartupFixture.h"

namespace game_testing {

/// The real start-up up to level 1's game scene, with that scene's container and signal bus.
class GameSceneTest : public StartupTest {
protected:
    GameSceneTest() {
        Vortane::Bootstrap(*runtime);
        runtime->LoadSceneNow(Vortane::InitializeSceneName);
        Frame();
        auto contexts = runtime->activeScene().FindObjectsOfType<engine::SceneContext>(true);
        if (!contexts.empty()) scene = contexts.front()->container();
        if (scene) bus = scene->Resolve<engine::SignalBus>();
    }
    /// The one T of the active scene, or null (with a failure) when there is none or more.
    template <class T>
    T* The() {
        std::vector<T*> found = runtime->activeScene().FindObjectsOfType<T>(true);
        EXPECT_EQ(found.size(), 1u) << "one of its kind in the game scene";
        return found.size() == 1 ? found.front() : nullptr;
    }

    std::shared_ptr<engine::DiContainer> scene;
    std::shared_ptr<engine::SignalBus> bus;
};

} // namespace game_testing
