#include <memory>

#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/SignalBus.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Game/KillEnemySignal.h"
#include "Game/PlayerDroppedDownSignal.h"
#include "Game/UIRetrySignal.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/Player.h"
#include "GameSceneFixture.h"

using namespace Vortane;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Level 1's game scene from the real start-up, with a ball falling far off the course: the
/// action whose pace the hit-stop changes.
class HitStop : public game_testing::GameSceneTest {
protected:
    HitStop() {
        player = The<Scenes::Game::Player>();
        counter = The<Scenes::Game::ComboCounter>();
        effect = The<PlayableDirectorPlayer>();
        auto* ballObject = engine::SceneObject::Create("Ball");
        ballObject->transform().SetPosition({500.0f, 1000.0f, 0.0f});
        ballObject->AddComponent<engine::SphereCollider>();
        ball = ballObject->AddComponent<engine::Rigidbody>();
    }
    /// Taps until the player is in a combo attack; answers whether it got there.
    bool Attacking() {
        for (int tap = 0; tap < 5 && !player->isAttacking(); ++tap) {
            runtime->input().PressPointer();
            Frame();
            runtime->input().ReleasePointer();
            for (int i = 0; i < 10 && !player->isAttacking(); ++i) Frame();
        }
        return player->isAttacking();
    }
    /// Game time and the ball's drop over `frames` frames, per frame.
    struct Pace {
        float gameTime, drop;
    };
    Pace Over(int frames) {
        const float time = engine::Time::time();
        const float height = ball->transform().position().y;
        Frames(frames);
        return {(engine::Time::time() - time) / frames, (height - ball->transform().position().y) / frames};
    }
    void Kill() { bus->Fire(KillEnemySignal{}); }

    Scenes::Game::Player* player = nullptr;
    Scenes::Game::ComboCounter* counter = nullptr;
    PlayableDirectorPlayer* effect = nullptr;
    engine::Rigidbody* ball = nullptr;
};

} // namespace

TEST_F(HitStop, FromTheFifthKillOfAComboTheActionNearlyFreezesForAMomentThenRunsAtFullSpeed) {
    ASSERT_NE(effect->sceneObject().GetComponent<engine::PlayableDirector>()->playableAsset(), nullptr)
        << "the authored hit-stop timeline";
    Frames(30); // the ball gathers speed
    ASSERT_TRUE(Attacking());
    for (int i = 0; i < 4; ++i) Kill();
    Frames(2);
    EXPECT_FALSE(effect->IsPlaying()) << "four kills are below the start combo count";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    const Pace before = Over(3);
    EXPECT_NEAR(before.gameTime, kDt, 1e-5f);
    EXPECT_GT(before.drop, 0.0f);

    ASSERT_TRUE(Attacking());
    Kill();
    EXPECT_EQ(counter->count(), 5);
    Frames(2);
    ASSERT_TRUE(effect->IsPlaying());
    const Pace during = Over(3);
    EXPECT_LT(during.gameTime, before.gameTime * 0.2f) << "the action nearly freezes";
    EXPECT_LT(during.drop, before.drop * 0.2f);

    // About a fifth of a second of real time later the game runs at full speed again.
    int frames = 0;
    while (effect->IsPlaying() && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_LE(frames, 15) << "the hit-stop runs on real time";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    const Pace after = Over(3);
    EXPECT_NEAR(after.gameTime, kDt, 1e-5f);
    EXPECT_GT(after.drop, before.drop);
}

TEST_F(HitStop, NeedsTheComboAttackAndNeverOutlivesTheScene) {
    for (int i = 0; i < 6; ++i) Kill();
    Frames(3);
    EXPECT_EQ(counter->count(), 6);
    EXPECT_FALSE(effect->IsPlaying()) << "the player is not attacking";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // A retry while the game is slowed loads a fresh scene at full speed.
    ASSERT_TRUE(Attacking());
    Kill();
    Frames(2);
    ASSERT_TRUE(effect->IsPlaying());
    ASSERT_LT(engine::Time::timeScale(), 0.5f);
    bus->Fire(PlayerDroppedDownSignal{});
    bus->Fire(UIRetrySignal{});
    Frames(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Frame();
    EXPECT_NEAR(engine::Time::deltaTime(), kDt, 1e-6f);
}
