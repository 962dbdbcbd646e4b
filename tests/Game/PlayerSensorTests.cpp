/*
 * Checks what the player's three sensors report: the ground probe, the knock-back trigger and the
 * auto-attack reach. Boxes and bodies are placed under or in front of a spawned player, and the
 * tests read the sensors' values or listen to their changes while frames pass. The two triggers
 * expose a flag meant for a single frame, so the moment at which it is read within the frame
 * matters.
 */
#include "tests/Game/PlayerFixture.h"

using namespace engine;
using namespace player_tests;

namespace {
class PlayerSensors : public PlayerStage {};
} // namespace

TEST_F(PlayerSensors, TheGroundProbeSeesEveryLayerButThreeAndFourWithin3Point5UnitsBelow) {
    struct Case {
        const char* name;
        int layer;
        float top; // of the only thing under the player, relative to its feet
        bool onStage;
    };
    const Case cases[] = {
        {"stage", Vortane::Layer::Stage, 0.0f, true},
        {"drop-proof floor", Vortane::Layer::DropProofFloor, 0.0f, true},
        {"a victim's debris", Vortane::Layer::Victim, 0.0f, true},
        {"a living enemy", Vortane::Layer::LivingEnemy, 0.0f, true},
        {"default layer", 0, 0.0f, true},
        {"layer 3", 3, 0.0f, false},
        {"water (layer 4)", Vortane::Layer::Water, 0.0f, false},
        {"stage 3.4 below", Vortane::Layer::Stage, -3.4f, true},
        {"stage 3.7 below", Vortane::Layer::Stage, -3.7f, false},
    };
    // The boxes stay after their case, so each one gets its own x (40, 50 and so on); at 4 units
    // wide they leave 6 units between them.
    float x = 30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f; // a spot of its own, away from the stage
        Box(c.name, c.layer, {x, c.top - 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
        Spawn({x, 0.0f, 0.0f});
        EXPECT_EQ(character->IsOnStage().Value(), c.onStage);
        Object::Destroy(root);
        Frame();
    }
}

TEST_F(PlayerSensors, TheKnockBackSensorNamesALivingEnemyBeforeItsFlagRisesForThatFrame) {
    Spawn();
    auto* sensor = character->knockBackTrigger();
    ASSERT_NE(sensor, nullptr);
    std::vector<const Collider*> targetsAtRise;
    // The target is read inside the callback, because only there does it show whether it was set
    // before the flag rose.
    auto subscription = sensor->IsTriggeredFrame().Subscribe([&](const bool& on) {
        if (on) targetsAtRise.push_back(sensor->target());
    });
    SceneObject* enemy = Body("Enemy", Vortane::Layer::LivingEnemy, {0.0f, 0.9f, 0.7f});
    Frame();
    ASSERT_FALSE(targetsAtRise.empty());
    EXPECT_EQ(targetsAtRise.front(), enemy->GetComponent<BoxCollider>()) << "set before the flag";
    Frame();
    // Holds whether or not this frame raised the flag again: the target is null exactly when the
    // flag is down.
    EXPECT_EQ(sensor->target() == nullptr, !sensor->IsTriggeredFrame().Value()) << "no target without the flag";
    // The callback refers to locals of this test, so it has to be detached before they go.
    subscription.Dispose();
}

TEST_F(PlayerSensors, ContactsOnOtherLayersRaiseNoKnockBack) {
    Spawn();
    int rises = 0;
    auto subscription = character->knockBackTrigger()->IsTriggeredFrame().Subscribe([&](const bool& on) { rises += on; });
    // Same place as the living enemy of the test above, so only the layer can make the difference.
    Body("DeadEnemy", Vortane::Layer::Victim, {0.0f, 0.9f, 0.7f});
    Frames(10);
    EXPECT_EQ(rises, 0);
    subscription.Dispose();
}

TEST_F(PlayerSensors, TheAutoAttackReachFlagsMarkedThingsEveryFrameTheyStayAndIgnoresOthers) {
    Spawn();
    int frames = 0;
    auto* reach = character->autoAttackTrigger();
    runtime->AddPhaseHandler(FramePhase::Update, [&] { frames += reach->IsTriggeredFrame().Value(); });
    SceneObject* plain = Body("Plain", 0, {0.0f, 0.9f, 1.0f}, {0.4f, 0.4f, 0.4f});
    Frames(5);
    EXPECT_EQ(frames, 0) << "not marked";
    Object::Destroy(plain);
    Body("Crate", 0, {0.0f, 0.9f, 1.0f}, {0.4f, 0.4f, 0.4f})->AddComponent<PlayerAutoAttackTarget>();
    Frames(6);
    // Four of six leaves room for frames in which the flag is not raised.
    EXPECT_GE(frames, 4) << "raised again in every frame with a physics step while it stays";
    bool seenFalseAtEnd = true;
    // Once false, the result stays false, so a single frame that ends with the flag up fails the
    // test.
    runtime->AddPhaseHandler(FramePhase::EndOfFrame, [&] { seenFalseAtEnd = seenFalseAtEnd && !reach->IsTriggeredFrame().Value(); });
    Frames(3);
    EXPECT_TRUE(seenFalseAtEnd) << "the flag falls at the end of each frame";
}
