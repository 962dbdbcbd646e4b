/*
 * Starts the real game scene and checks where the main camera stands and what it frames. After a
 * few frames the test compares the camera's position, direction and pitch with the runner's place,
 * then projects points on the course into the view to see where they land.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Game/Scenes/Game/Player.h"
#include "GameSceneFixture.h"

using namespace Vortane;

namespace {

class GameCameraFraming : public game_testing::GameSceneTest {
protected:
    /// Where `world` shows in the main camera's view: x and y from -1 (left, bottom) to 1.
    engine::Vector3 OnScreen(engine::Vector3 world) {
        const engine::Camera& camera = *engine::Camera::main();
        return (camera.projectionMatrix() * camera.worldToCameraMatrix()).MultiplyPoint(world);
    }
};

} // namespace

TEST_F(GameCameraFraming, TheCameraIsBehindAndAboveTheRunnerLookingDownTheCourseToTheHorizon) {
    auto* player = The<Scenes::Game::Player>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    Frames(3);
    const engine::Transform& camera = engine::Camera::main()->transform();
    const engine::Vector3 runner = player->transform().position();
    EXPECT_LT(camera.position().z, runner.z - 3.0f) << "behind";
    EXPECT_GT(camera.position().y, runner.y + 2.0f) << "above";
    const engine::Vector3 forward = camera.forward();
    EXPECT_GT(forward.z, 0.9f) << "looking along the course";
    const float pitch = std::asin(-forward.y) * 180.0f / 3.14159265f;
    EXPECT_GT(pitch, 5.0f);
    // The view reaches half the field of view above its centre line, so a camera tilted down by
    // less than that still shows the level direction. With a field of view of 60 degrees, a pitch
    // under 30 would pass.
    EXPECT_LT(pitch, engine::Camera::main()->fieldOfView() / 2.0f) << "the horizon is in view";

    const engine::Vector3 feet = OnScreen(runner);
    EXPECT_LT(feet.y, -0.3f) << "the runner stands in the lower part of the view";
    EXPECT_GT(feet.y, -0.8f);
    EXPECT_NEAR(feet.x, 0.0f, 0.05f);
    const engine::Vector3 aheadOnCourse = OnScreen(runner + engine::Vector3(0, 0, 20));
    // View y covers 2 units from bottom to top, so 0.5 is a quarter of the view's height.
    EXPECT_GT(aheadOnCourse.y, feet.y + 0.5f) << "the course runs up the view";
}
