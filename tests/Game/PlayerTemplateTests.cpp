/*
 * Checks the player's template as data: that its parts, motions and combos are present and wired
 * together, that the blade's hit collider is on only during a swing, and that a template without
 * combos is refused. The first tests walk over the attack motions of the spawned timeline, playing
 * them directly instead of through input. The others feed JSON written in the test to the template
 * loader or the settings loader and look at the exception or at the resulting run speed.
 */
#include <nlohmann/json.hpp>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Errors/Exceptions.h"
#include "Game/ApplicationSettingsAsset.h"
#include "tests/Game/PlayerFixture.h"

using namespace engine;
using namespace player_tests;

namespace {
class PlayerTemplate : public PlayerStage {};
} // namespace

TEST_F(PlayerTemplate, CarriesEveryPartWithItsMotionsAndCombos) {
    Spawn();
    EXPECT_TRUE(root->CompareTag("Player"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->character(), character);
    EXPECT_EQ(character->controller(), controller);
    ASSERT_NE(character->knockBackTrigger(), nullptr);
    ASSERT_NE(character->autoAttackTrigger(), nullptr);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(controller->injected() && attacker->injected() && timeline->injected() && player->injected());
    ASSERT_GE(timeline->combos().size(), 3u);
    EXPECT_NE(timeline->idle().asset(), nullptr);
    EXPECT_NE(timeline->run().asset(), nullptr);
    EXPECT_NE(timeline->fall().clip(), nullptr);
    EXPECT_NE(timeline->dance().clip(), nullptr);
    // Pointers put the single attacks and the combo entries into one list without copying them;
    // they stay valid as long as the timeline's combo list is not changed.
    std::vector<PlayerTimeline::Data*> attacks{&timeline->runAttackRight(), &timeline->runAttackLeft(), &timeline->whirlslash()};
    for (auto& combo : timeline->combos()) attacks.push_back(&combo);
    for (auto* data : attacks) {
        // The clip may be missing here, and the name is needed before the assertion below can
        // report that.
        SCOPED_TRACE(data->transition().clip() ? data->transition().clip()->name : "no clip");
        ASSERT_NE(data->transition().clip(), nullptr);
        ASSERT_NE(data->playableDirector(), nullptr);
        EXPECT_GT(data->offsetZ(), 0.0f) << "carries the body forward";
        // The curve has to end higher than it starts over the clip's length; a flat one would fail
        // even with a positive offset.
        const float end = data->transition().clip()->length;
        EXPECT_GT(data->curve().Evaluate(end), data->curve().Evaluate(0.0f));
    }
    for (auto& combo : timeline->combos()) EXPECT_GT(combo.minMotionDuration(), 0.0f);
    EXPECT_NE(timeline->knockBack().transition().clip(), nullptr);
}

TEST_F(PlayerTemplate, TheBladesHitColliderIsOnOnlyWhileTheSwingCuts) {
    Spawn();
    SceneObject* hit = root->Find("Player/Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Sword/Blade/Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->layer(), Vortane::Layer::HitTrigger);
    ASSERT_NE(hit->GetComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(hit->activeInHierarchy()) << "off while no motion cuts";
    std::vector<PlayerTimeline::Data*> attacks{&timeline->runAttackRight(), &timeline->runAttackLeft(), &timeline->whirlslash()};
    for (auto& combo : timeline->combos()) attacks.push_back(&combo);
    for (auto* data : attacks) {
        SCOPED_TRACE(data->transition().clip()->name);
        auto task = timeline->PlayTask(*data, true, {});
        std::vector<float> onAt;
        float elapsed = 0.0f;
        // The 5 s limit keeps a motion that never completes from hanging the test.
        while (!task.IsCompleted() && elapsed < 5.0f) {
            Frame();
            elapsed += kDt;
            if (hit->activeInHierarchy()) onAt.push_back(elapsed);
        }
        // Stops here when the list is empty, because front and back below need at least one entry.
        ASSERT_FALSE(onAt.empty()) << "on for the cut";
        const float length = data->transition().clip()->length;
        // For a clip of 1 s the collider may be on only between 0.05 and 0.95 s, and for less than
        // 0.8 s in total.
        EXPECT_GT(onAt.front(), 0.05f * length) << "not during the wind-up";
        EXPECT_LT(onAt.back(), 0.95f * length) << "not after the swing";
        EXPECT_LT(onAt.size() * kDt, 0.8f * length);
        EXPECT_FALSE(hit->activeInHierarchy()) << "off after the motion";
    }
    auto knockBack = timeline->PlayKnockBackTask({});
    for (int i = 0; i < 60; ++i, Frame()) EXPECT_FALSE(hit->activeInHierarchy()) << "a knock-back cuts nothing";
}

TEST_F(PlayerTemplate, ATemplateWithoutAComboMotionIsRefusedNamingTheFileAndTheField) {
    // An empty list and an absent field must both be refused.
    for (const char* fields : {R"({"_combos": []})", R"({})"}) {
        SCOPED_TRACE(fields);
        const auto json = nlohmann::json::parse(std::string(R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "PlayerTimeline", "fields": )") +
                                                fields + "}]}]}");
        try {
            // Parsing and instantiating share the try block, so the refusal may come from either
            // step.
            SceneTemplate::FromJson(json, "Templates/NoCombo.json")->Instantiate();
            ADD_FAILURE() << "loaded";
        } catch (const DataFileException& e) {
            EXPECT_EQ(e.File(), "Templates/NoCombo.json");
            EXPECT_NE(e.Field().find("_combos"), std::string::npos) << e.Field();
        }
    }
}

TEST_F(PlayerTemplate, ThePlayerRunsAtTheSpeedOfTheSettingsAsset) {
    const auto json = nlohmann::json::parse(R"({"settings": {"playerSettings": {"controller": {"moveSpeed": 4.5}}}})");
    auto asset = Vortane::ApplicationSettingsAsset::FromJson(json, "Settings/ApplicationSettings.json");
    // Points at the player's part but shares ownership of the whole asset, which therefore lives
    // as long as these settings are held. It is set before Spawn so that the new player gets it.
    settings = std::shared_ptr<const Player::Settings>(asset, &asset->settings().player());
    Spawn();
    const Vector3 start = Position();
    StartDrag(0, 200);
    Frames(30);
    // 4.5 * 0.5 s = 2.25 units; a player at the speed of 3 used elsewhere would cover only 1.5 and
    // fail.
    EXPECT_NEAR(Position().z - start.z, 4.5f * 30 * kDt, 0.2f);
}
