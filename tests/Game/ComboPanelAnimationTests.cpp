#include <gtest/gtest.h>

#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"
#include "Game/KillEnemySignal.h"
#include "Game/Scenes/Game/UI/ComboGroup.h"
#include "Game/Scenes/GameSceneBuilder.h"
#include "GameSceneFixture.h"

using namespace Vortane;
using Vortane::Scenes::GameSceneBuilder;

namespace {

/// The combo panel of level 1's game scene from the real start-up.
class ComboPanelAnimation : public game_testing::GameSceneTest {
protected:
    ComboPanelAnimation() {
        auto* panel = The<Scenes::Game::UI::ComboGroup>();
        if (!panel) return;
        text = panel->sceneObject().GetComponent<engine::Text>();
        group = panel->sceneObject().GetComponent<engine::CanvasGroup>();
        director = panel->sceneObject().GetComponent<engine::PlayableDirector>();
    }
    void Kill() { bus->Fire(KillEnemySignal{}); }
    /// The panel's lowest and highest opacity over the next `frames` frames.
    std::pair<float, float> Opacities(int frames) {
        float low = 1.0f, high = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frame();
            low = std::min(low, group->alpha());
            high = std::max(high, group->alpha());
        }
        return {low, high};
    }

    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::PlayableDirector* director = nullptr;
};

} // namespace

TEST_F(ComboPanelAnimation, EachCountFromTheFifthBlinksInAndFlashesThenTheCountRestsDimmed) {
    ASSERT_TRUE(text && group && director);
    ASSERT_NE(director->playableAsset(), nullptr) << "the authored combo timeline";
    EXPECT_FALSE(group->blocksRaycasts()) << "the count never takes a touch from the drag input";
    EXPECT_FLOAT_EQ(group->alpha(), GameSceneBuilder::ComboRestAlpha);

    for (int count = 1; count <= 4; ++count) {
        Kill();
        const auto [low, high] = Opacities(3);
        EXPECT_EQ(text->text(), std::to_string(count));
        EXPECT_FLOAT_EQ(low, GameSceneBuilder::ComboRestAlpha) << "below the start combo count: no animation";
        EXPECT_FLOAT_EQ(high, GameSceneBuilder::ComboRestAlpha);
    }
    for (int count = 5; count <= 6; ++count) {
        Kill();
        const auto blink = Opacities(2);
        EXPECT_EQ(text->text(), std::to_string(count));
        EXPECT_FLOAT_EQ(blink.first, 0.0f) << "count " << count << " blinks in";
        const auto flash = Opacities(4);
        EXPECT_FLOAT_EQ(flash.second, 1.0f) << "and flashes";
        const auto settle = Opacities(30);
        EXPECT_NEAR(group->alpha(), GameSceneBuilder::ComboRestAlpha, 1e-5f) << "and rests again";
        EXPECT_FALSE(group->blocksRaycasts());
        EXPECT_LT(settle.first, 1.0f);
    }
}
