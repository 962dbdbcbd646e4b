#include "tests/Game/PlayerFixture.h"

using namespace engine;
using namespace player_tests;

namespace {

class PlayerAttack : public PlayerStage {
protected:
    /// A press released after `frames` frames, without moving the pointer.
    void Tap(int frames = 3) {
        Press();
        Frames(frames - 1);
        Release();
    }
    /// The combo motions played from now until the combo ends (or `limit` frames), in order; in
    /// each motion the finger is pressed and lifted again `releaseAt` frames after its start when
    /// `releases` says so for that motion's place in the chain.
    std::vector<std::string> ComboChain(std::vector<bool> releases, int releaseAt = 18, int earlyReleaseAt = -1) {
        std::vector<std::string> played;
        int sinceStart = 0;
        std::size_t motion = 0;
        for (int i = 0; i < 600 && (played.empty() || attacker->isAttacking()); ++i) {
            const std::string now = Playing();
            if (now.rfind("Combo", 0) == 0 && attacker->isAttacking() && (played.empty() || now != played.back())) {
                played.push_back(now);
                sinceStart = 0;
                ++motion;
            }
            const bool release = motion > 0 && motion <= releases.size() && releases[motion - 1];
            if (sinceStart == earlyReleaseAt && motion == 1) runtime->input().PressPointer();
            if (sinceStart == earlyReleaseAt + 1 && motion == 1) runtime->input().ReleasePointer();
            if (release && sinceStart == releaseAt - 1) runtime->input().PressPointer();
            if (release && sinceStart == releaseAt) runtime->input().ReleasePointer();
            Frame();
            ++sinceStart;
        }
        return played;
    }
};

} // namespace

TEST_F(PlayerAttack, APressReleasedWithin0Point3SecondsIsOneTapAndALongerOneNone) {
    Spawn();
    int taps = 0;
    auto subscription = attacker->TriggerAsObservable().Subscribe([&](const Unit&) { ++taps; });
    struct Case {
        const char* name;
        int frames;
        int taps;
    };
    for (const Case& c : {Case{"0.2 s", 12, 1}, Case{"0.4 s", 24, 0}, Case{"one frame", 1, 1}}) {
        SCOPED_TRACE(c.name);
        taps = 0;
        Press();
        Frames(c.frames - 1);
        Release();
        EXPECT_EQ(taps, c.taps);
        Frames(90); // any combo ends
    }
    subscription.Dispose();
}

TEST_F(PlayerAttack, ReleasesInTheOpenWindowsChainTheCombosAndWrapAround) {
    Spawn();
    Tap();
    EXPECT_EQ(Playing(), "Combo1") << "a tap while idle starts the combo with its first motion";
    EXPECT_TRUE(attacker->isAttacking());
    const auto played = ComboChain({true, true, true, false});
    EXPECT_EQ(played, (std::vector<std::string>{"Combo1", "Combo2", "Combo3", "Combo1"}))
        << "a motion that ends without a release ends the combo";
    EXPECT_FALSE(attacker->isAttacking());
    EXPECT_FALSE(player->isAttacking());
}

TEST_F(PlayerAttack, AReleaseBeforeTheMinimumDurationIsIgnoredAndNotRemembered) {
    Spawn();
    struct Case {
        const char* name;
        bool laterRelease;
        std::vector<std::string> played;
    };
    for (const Case& c : {Case{"early release only", false, {"Combo1"}}, Case{"then a release in the window", true, {"Combo1", "Combo2"}}}) {
        SCOPED_TRACE(c.name);
        Tap();
        EXPECT_EQ(ComboChain({c.laterRelease, false}, 18, 5), c.played);
        Frames(60);
    }
}

TEST_F(PlayerAttack, WithoutComboMotionsATapEndsItsComboAtTheNextFrame) {
    Spawn();
    timeline->combos().clear();
    Tap();
    EXPECT_TRUE(attacker->isAttacking());
    Frame();
    EXPECT_FALSE(attacker->isAttacking()) << "no motion to play, no endless pass within one frame";
    Frames(3);
    EXPECT_EQ(Playing(), "Idle");
}

namespace {

/// A steering source the test sets frame by frame, so that a drag direction can appear in the very
/// frame in which the finger is lifted (the drag pad itself drops its direction on the lift).
class ScriptedAxis final : public engine::Component, public Vortane::IInput {
    ENGINE_COMPONENT(ScriptedAxis)
public:
    engine::Vector2 axis = engine::Vector2::zero();
    engine::Vector2 GetAxis() const override { return axis; }
};

class PlayerAttackScriptedAxis : public PlayerAttack {
protected:
    /// The player's template injected from a scope whose steering source is `input`.
    void SpawnOverScriptedAxis() {
        input = engine::SceneObject::Create("ScriptedAxis")->AddComponent<ScriptedAxis>();
        auto own = std::make_shared<engine::DiContainer>(scene);
        own->Bind<Vortane::IInput>().FromInstance(static_cast<Vortane::IInput*>(input));
        root = engine::SceneTemplate::Load("Templates/PlayerCharacter")->Instantiate();
        own->InjectHierarchy(*root);
        controller = root->GetComponent<PlayerController>();
        attacker = root->GetComponent<PlayerAttacker>();
        animation = root->GetComponent<PlayerCharacter>()->animationPlayer();
        Frames(3);
    }
    ScriptedAxis* input = nullptr;
};

} // namespace

// A tap whose press also turns into a drag in the frame of the lift: the move event starts a run,
// the tap ends it at once and the combo starts while the move flag is still up. That flag's fall at
// the end of the frame is the first change after the combo began, so the combo ends there; the tap
// flag, still up at that moment, starts the next combo at once, from its first motion again.
TEST_F(PlayerAttackScriptedAxis, AComboStartedWhileTheMoveFlagIsUpEndsAtTheEndOfThatFrame) {
    struct Case {
        const char* what;
        bool dragInTheLiftFrame;
        int moves;
        float comboTimeAfterTheFrame; // of the first combo motion, right after the frame
    };
    const Case cases[] = {
        {"a plain tap: the combo goes on through the frame's end", false, 0, kDt},
        {"a tap with a drag in the lift frame: the combo ends at the frame's end and the next starts over", true, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpawnOverScriptedAxis();
        int moves = 0, taps = 0;
        auto countMoves = controller->TriggerAsObservable().Subscribe([&](const Unit&) { ++moves; });
        auto countTaps = attacker->TriggerAsObservable().Subscribe([&](const Unit&) { ++taps; });
        Press();
        if (c.dragInTheLiftFrame) input->axis = {0.0f, 1.0f};
        runtime->input().ReleasePointer();
        Frame();
        input->axis = engine::Vector2::zero();
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(Playing(), "Combo1");
        EXPECT_TRUE(attacker->isAttacking());
        EXPECT_NEAR(animation->currentState()->time(), c.comboTimeAfterTheFrame, 1e-4f);

        Frame();
        EXPECT_EQ(Playing(), "Combo1") << "the combo that runs now is not ended by the flags' next fall";
        EXPECT_TRUE(attacker->isAttacking());
        EXPECT_NEAR(animation->currentState()->time(), c.comboTimeAfterTheFrame + kDt, 1e-4f);
        countMoves.Dispose();
        countTaps.Dispose();
        Object::Destroy(root);
        Object::Destroy(&input->sceneObject());
        Frames(2);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
