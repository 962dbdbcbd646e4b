/*
 * Drives the parts that carry a level from its start to a retry or the next level, using fired
 * signals and simulated input on a small stage. The fixture declares signals, binds settings and
 * parts into the scene container and adds counting handlers to the same bus; components under test
 * are injected after that, so their dependencies are already there. The tests then fire signals or
 * step frames and read the counters. Where a check follows Fire with no frame between, the
 * reaction has to happen inside Fire itself.
 */
#include <memory>
#include <string>
#include <vector>

#include "tests/Game/PlayerFixture.h"

#include "Engine/Core/Input.h"
#include "Engine/Render/VirtualCamera.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Game/AuthoredJson.h"
#include "Game/DebugSettings.h"
#include "Game/GameSettings.h"
#include "Game/KillEnemySignal.h"
#include "Game/LevelMasterVO.h"
#include "Game/LevelVO.h"
#include "Game/LoadLevelSignal.h"
#include "Game/LoadNextLevelSignal.h"
#include "Game/RetryLevelSignal.h"
#include "Game/StartLevelSignal.h"
#include "Game/UIGoToNextLevelSignal.h"
#include "Game/UIRetrySignal.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/DebugCommander.h"
#include "Game/Scenes/Game/GameCamera.h"
#include "Game/Scenes/Game/GameSceneLoop.h"
#include "Game/Scenes/Game/GoalTrigger.h"
#include "Game/Scenes/Game/HitStopper.h"

using namespace engine;
using namespace player_tests;
using namespace Vortane;

namespace {

/// The player's stage with the rest of a game scene's loop: the level-flow signals, a combo
/// counter, a hit-stop controller and the loop itself, all injected from the scene container.
class SceneLoop : public PlayerStage {
protected:
    SceneLoop() {
        bus->DeclareSignal<StartLevelSignal>().OptionalSubscriber();
        bus->DeclareSignal<KillEnemySignal>().OptionalSubscriber();
        bus->DeclareSignal<UIRetrySignal>().OptionalSubscriber();
        bus->DeclareSignal<RetryLevelSignal>().OptionalSubscriber();
        bus->DeclareSignal<UIGoToNextLevelSignal>().OptionalSubscriber();
        bus->DeclareSignal<LoadNextLevelSignal>().OptionalSubscriber();
        bus->DeclareSignal<LoadLevelSignal>().OptionalSubscriber();
        bus->Subscribe<StartLevelSignal>([this](const StartLevelSignal&) { ++starts; });
        bus->Subscribe<RetryLevelSignal>([this](const RetryLevelSignal&) { ++retries; });
        bus->Subscribe<LoadNextLevelSignal>([this](const LoadNextLevelSignal&) { ++nexts; });
        // Keeps the level each request carries, not just a count, so a test can compare it with
        // the bound level by pointer.
        bus->Subscribe<LoadLevelSignal>([this](const LoadLevelSignal& s) { loaded.push_back(s.level); });
        // With a start count of 2, the hit-stop test can pass the threshold before any attack: two
        // kills bring the counter to 2 without an effect, and the third, at 3, plays it because
        // the player is attacking by then.
        scene->Bind<const GameSettings>().FromInstance(std::make_shared<const GameSettings>(
            GameSettings::FromJson(AuthoredJson({{"startComboCount", 2}, {"comboDuration", 2.5}}, "test"))));
        scene->Bind<const DebugSettings>().FromInstance(std::make_shared<const DebugSettings>());
        level = std::make_shared<const LevelVO>(std::make_shared<const LevelMasterVO>("Levels/Level01"), 3);
        scene->Bind<const LevelVO>().FromInstance(level);
        Spawn();
        scene->Bind<Player>().FromInstance(player);

        auto* effects = SceneObject::Create("HitStop");
        auto* director = effects->AddComponent<PlayableDirector>();
        auto timeline = std::make_shared<TimelineAsset>();
        // Long enough that a kill fired straight after another still meets a playing effect, and
        // short enough to end within the 60 frames the hit-stop test waits. At 60 frames a second,
        // 0.5 s is 30 frames.
        timeline->duration = 0.5;
        director->SetPlayableAsset(timeline);
        hitStop = effects->AddComponent<PlayableDirectorPlayer>();
        hitStop->SetDirector(director);
        hitStop->OnPlayAsObservable().Subscribe([this](const Unit&) { ++hitStops; });
        scene->Bind<Scenes::Game::HitStopper>().FromInstance(std::make_shared<Scenes::Game::HitStopper>(hitStop));
        counter = SceneObject::Create("ComboCounter")->AddComponent<Scenes::Game::ComboCounter>();
        scene->Bind<Scenes::Game::ComboCounter>().FromInstance(counter);
        scene->InjectHierarchy(counter->sceneObject());
    }

    // Separate from the constructor because the debug-key, camera and goal-area tests run without
    // a loop. The loop is injected here, so whatever it needs must be bound before this call.
    void StartLoop() {
        auto* object = SceneObject::Create("GameSceneLoop");
        loop = object->AddComponent<Scenes::Game::GameSceneLoop>();
        scene->InjectHierarchy(*object);
    }
    // The frame between press and release lets the game see the finger down. No frame follows the
    // release, so callers step at least one before they expect its effect.
    void Tap() {
        Press();
        Frame();
        Release();
    }

    std::shared_ptr<const LevelVO> level;
    PlayableDirectorPlayer* hitStop = nullptr;
    Scenes::Game::ComboCounter* counter = nullptr;
    Scenes::Game::GameSceneLoop* loop = nullptr;
    std::vector<std::shared_ptr<const LevelVO>> loaded;
    int starts = 0, retries = 0, nexts = 0, hitStops = 0;
};

} // namespace

TEST_F(SceneLoop, TheLevelStartsOnTheReleaseNotWhileTheFingerIsHeldStill) {
    StartLoop();
    Frames(5);
    Press();
    Frames(30);
    EXPECT_EQ(starts, 0) << "a held finger that does not move";
    Release();
    Frame();
    EXPECT_EQ(starts, 1);
    Tap();
    Frames(3);
    EXPECT_EQ(starts, 1) << "the loop passes once";
}

TEST_F(SceneLoop, TheLevelStartsAsSoonAsADragGivesADirection) {
    StartLoop();
    Press();
    EXPECT_EQ(starts, 0);
    // The pointer moves while it is still down and is never released in this test, so the start
    // can come only from the drag.
    PointerAt(400.0f, 340.0f);
    Frame();
    EXPECT_EQ(starts, 1);
}

TEST_F(SceneLoop, ADropThenTheRetryButtonFiresOneRetryAndAnEarlierClickNone) {
    StartLoop();
    Tap();
    Frame();
    bus->Fire(UIRetrySignal{});
    bus->Fire(PlayerDroppedDownSignal{});
    EXPECT_EQ(retries, 0) << "the click before the drop was not awaited";
    bus->Fire(EnterGoalSignal{});
    bus->Fire(UIGoToNextLevelSignal{});
    EXPECT_EQ(nexts, 0) << "the drop came first: only the fall counts";
    // No frame runs between these clicks and the check, so the retry must go out within Fire. The
    // second click must add nothing, or the count would be 2.
    bus->Fire(UIRetrySignal{});
    bus->Fire(UIRetrySignal{});
    EXPECT_EQ(retries, 1);
}

TEST_F(SceneLoop, TheGoalStartsTheGoalSequenceAtOnceAndADropAfterItChangesNothing) {
    StartLoop();
    Tap();
    Frame();
    bus->Fire(EnterGoalSignal{});
    Frames(20);
    EXPECT_EQ(Playing(), "Idle") << "the goal sequence began before any button";
    // The reverse of the drop-first case: the goal has already decided the outcome, so the drop
    // and the retry click lead to nothing and the first next-level click is the one that counts.
    bus->Fire(PlayerDroppedDownSignal{});
    bus->Fire(UIRetrySignal{});
    EXPECT_EQ(retries, 0);
    bus->Fire(UIGoToNextLevelSignal{});
    bus->Fire(UIGoToNextLevelSignal{});
    EXPECT_EQ(nexts, 1);
}

TEST_F(SceneLoop, TheHitStopPlaysForKillsFromTheStartComboCountWhileThePlayerAttacks) {
    StartLoop();
    bus->Fire(KillEnemySignal{});
    bus->Fire(KillEnemySignal{});
    EXPECT_EQ(counter->count(), 2);
    EXPECT_EQ(hitStops, 0) << "the player is not attacking";
    Press();
    Frame();
    Release();
    // Kills play the effect only during an attack, so the test steps frames until the tap has led
    // to one. It stops here if that takes more than 30 frames, because the checks below would then
    // prove nothing.
    ASSERT_TRUE(FramesUntil([&] { return player->isAttacking(); }, 30));
    bus->Fire(KillEnemySignal{}); // count 3 >= 2 while attacking
    EXPECT_EQ(hitStops, 1);
    bus->Fire(KillEnemySignal{}); // while the effect plays: counted, not awaited
    EXPECT_EQ(hitStops, 1);
    EXPECT_EQ(counter->count(), 4);
    // A kill during the effect does not play it again, so the effect has to end before the next
    // one is tried. The attack may be over by then too, which is why the last check depends on
    // isAttacking.
    ASSERT_TRUE(FramesUntil([&] { return !hitStop->IsPlaying(); }, 60));
    Frame();
    if (player->isAttacking()) {
        bus->Fire(KillEnemySignal{});
        EXPECT_EQ(hitStops, 2) << "every later kill of the combo";
    }
}

TEST_F(SceneLoop, TheDebugKeyReloadsTheCurrentLevelOnce) {
    auto* object = SceneObject::Create("DebugCommander");
    object->AddComponent<Scenes::Game::DebugCommander>();
    scene->InjectHierarchy(*object);
    // The key is released and a frame passes between rounds, so the second round is a fresh press
    // and not one long hold. Two presses must still leave a single entry in loaded.
    for (int i = 0; i < 2; ++i) {
        // A default DebugSettings gives the same key as the instance bound in the fixture, which
        // is also default-built.
        runtime->input().PressKey(DebugSettings().reloadKey());
        Frame();
        runtime->input().ReleaseKey(DebugSettings().reloadKey());
        Frame();
    }
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], level) << "the very level being played";
}

TEST_F(SceneLoop, TheCameraFollowsUntilTheFirstDropEvenAfterTheGoal) {
    auto* rig = SceneObject::Create("VirtualCamera");
    auto* vcam = rig->AddComponent<VirtualCamera>();
    // Both targets start out set, so the null checks after the drop show that they were cleared
    // and not merely left empty.
    vcam->SetFollow(&root->transform());
    vcam->SetLookAt(&root->transform());
    auto* camera = rig->AddComponent<Scenes::Game::GameCamera>();
    camera->SetVirtualCamera(vcam);
    scene->InjectHierarchy(*rig);
    bus->Fire(EnterGoalSignal{});
    Frames(5);
    EXPECT_EQ(vcam->follow(), &root->transform()) << "the goal does not release it";
    bus->Fire(PlayerDroppedDownSignal{});
    EXPECT_NE(vcam->follow(), nullptr) << "released at the next per-frame update";
    Frame();
    EXPECT_EQ(vcam->follow(), nullptr);
    EXPECT_EQ(vcam->lookAt(), nullptr);
    // There is nothing left to release by now; the extra frames would reveal a follow target being
    // set again.
    bus->Fire(PlayerDroppedDownSignal{});
    Frames(3);
    EXPECT_EQ(vcam->follow(), nullptr);
}

namespace {
/// A goal area on the stage and a runner body that can be moved through it.
class Goal : public SceneLoop {
protected:
    Goal() {
        auto* area = SceneObject::Create("GoalArea");
        area->transform().SetPosition({0.0f, 1.0f, 6.0f});
        auto* trigger = area->AddComponent<BoxCollider>();
        // Centred on (0, 1, 6), the area covers z from 5.5 to 6.5. A small body at z 0 is well
        // clear of it, and one moved to z 6 sits in its middle.
        trigger->SetSize({6.0f, 2.0f, 1.0f});
        trigger->SetIsTrigger(true);
        auto* goal = area->AddComponent<Scenes::Game::GoalTrigger>();
        goal->SetTrigger(trigger);
        scene->InjectHierarchy(*area);
        bus->Subscribe<EnterGoalSignal>([this](const EnterGoalSignal&) { ++goals; });
    }
    /// A kinematic body tagged `tag` that passes through the goal area and back, twice.
    void PassThrough(const std::string& tag) {
        auto* runner = Body("Runner", 0, {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
        runner->SetTag(tag);
        // The second pass would raise the count to 2 if the trigger could fire again. The frames
        // after each move give physics time to notice the body entering and leaving.
        for (int pass = 0; pass < 2; ++pass) {
            runner->transform().SetPosition({0.0f, 1.0f, 6.0f});
            Frames(5);
            runner->transform().SetPosition({0.0f, 1.0f, 0.0f});
            Frames(5);
        }
    }
    int goals = 0;
};
} // namespace

TEST_F(Goal, ThePlayerTagFiresTheGoalOnceAndAnyOtherTagNever) {
    // The untagged body has to go first: once the goal has fired it does not fire again, so a
    // wrong reaction to this tag would no longer show.
    PassThrough("Untagged");
    EXPECT_EQ(goals, 0);
    PassThrough(Scenes::Game::GoalTrigger::PlayerTag);
    EXPECT_EQ(goals, 1);
}

TEST_F(Goal, APlayerWhoHasDroppedReachesNoGoal) {
    // The same pass with the same tag scores one goal in the test above, so the 0 here is due to
    // the drop.
    bus->Fire(PlayerDroppedDownSignal{});
    PassThrough(Scenes::Game::GoalTrigger::PlayerTag);
    EXPECT_EQ(goals, 0);
}
