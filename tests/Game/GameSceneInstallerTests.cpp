/*
 * Resolves the game scene's bindings after the real start-up and compares them with what stands in
 * the scene. Components are found twice, by searching the active scene and through the container,
 * and both ways must give the same object. The level is checked by its place in the scene tree,
 * and the level data by index and master.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Game/CanvasDragInput.h"
#include "Game/IInput.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelVO.h"
#include "Game/NextLevelVO.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/HitStopper.h"
#include "Game/Scenes/Game/Level.h"
#include "Game/Scenes/Game/Player.h"
#include "GameSceneFixture.h"

using namespace Vortane;
using namespace Vortane::Scenes::Game;

using GameSceneBindings = game_testing::GameSceneTest;

// The scene's own parts are bound as they are, the level is made under the level container while
// the container resolves (not on first request) and injected, and the next level is the one after.
TEST_F(GameSceneBindings, TheSceneBindsItsOwnPartsTheLevelInstanceAndTheNextLevel) {
    ASSERT_NE(scene, nullptr);
    auto* input = The<CanvasDragInput>();
    auto* player = The<Player>();
    auto* counter = The<ComboCounter>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(scene->ResolveComponent<IInput>().get(), static_cast<IInput*>(input));
    EXPECT_EQ(scene->ResolveComponent<Player>().get(), player);
    EXPECT_EQ(scene->ResolveComponent<ComboCounter>().get(), counter);

    auto hitStopper = scene->Resolve<HitStopper>();
    ASSERT_NE(hitStopper, nullptr);
    ASSERT_TRUE(hitStopper->playableDirector);
    EXPECT_EQ(hitStopper->playableDirector->sceneObject().name(), "HitStop");
    EXPECT_EQ(scene->Resolve<HitStopper>(), hitStopper) << "one holder for the scene";

    auto* levelContainer = runtime->activeScene().FindRoot("Level");
    ASSERT_NE(levelContainer, nullptr);
    // This count is taken before the test itself asks for Level, so a level made on first request
    // would show as 0 children here. The count after resolving would be 2 if the request made
    // another one.
    ASSERT_EQ(levelContainer->transform().childCount(), 1u) << "made once, at resolve time";
    auto level = scene->ResolveComponent<Level>();
    ASSERT_TRUE(level);
    EXPECT_EQ(&level->sceneObject(), &levelContainer->transform().GetChild(0).sceneObject());
    EXPECT_EQ(levelContainer->transform().childCount(), 1u) << "resolving again makes no second level";

    auto masters = scene->Resolve<const LevelMastersVO>();
    auto next = scene->Resolve<NextLevelVO>();
    ASSERT_NE(next, nullptr);
    // Indexes count from zero: the scene plays index 0, so the next level has index 1 and must
    // carry the same master object that Pick returns for 1.
    EXPECT_EQ(next->level->index, 1);
    EXPECT_EQ(next->level->master, masters->Pick(1));
    EXPECT_EQ(scene->Resolve<const LevelVO>()->index, 0);
}
