/*
 * Checks how the combo panel looks while kills raise the count in a fully built game scene. The
 * fixture finds the panel's text, canvas group and timeline director, and samples opacity and font
 * size after each stepped frame. The test then compares the extremes of short runs of frames with
 * the resting look, first below the count that starts the animation and then from it on.
 */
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
        // With no panel the three pointers stay null, and the test's first assertion reports it
        // before anything is dereferenced.
        if (!panel) return;
        text = panel->sceneObject().GetComponent<engine::Text>();
        group = panel->sceneObject().GetComponent<engine::CanvasGroup>();
        director = panel->sceneObject().GetComponent<engine::PlayableDirector>();
    }
    void Kill() { bus->Fire(KillEnemySignal{}); }
    /// The panel's lowest and highest opacity, and the count's largest size, over the next
    /// `frames` frames.
    struct Seen {
        // The bounds start at the wrong ends, so the first sampled opacity between 0 and 1
        // replaces both.
        float low = 1.0f, high = 0.0f;
        int largest = 0;
    };
    Seen Over(int frames) {
        Seen seen;
        for (int i = 0; i < frames; ++i) {
            Frame();
            seen.low = std::min(seen.low, group->alpha());
            seen.high = std::max(seen.high, group->alpha());
            seen.largest = std::max(seen.largest, text->fontSize());
        }
        return seen;
    }

    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::PlayableDirector* director = nullptr;
};

} // namespace

TEST_F(ComboPanelAnimation, EachCountFromTheFifthBlinksInAndPopsLargeThenTheCountRestsDimmed) {
    ASSERT_TRUE(text && group && director);
    ASSERT_NE(director->playableAsset(), nullptr) << "the authored combo timeline";
    EXPECT_FALSE(group->blocksRaycasts()) << "the count never takes a touch from the drag input";
    EXPECT_FLOAT_EQ(group->alpha(), GameSceneBuilder::ComboRestAlpha);
    const int size = text->fontSize();

    for (int count = 1; count <= 4; ++count) {
        Kill();
        const Seen seen = Over(3);
        EXPECT_EQ(text->text(), std::to_string(count));
        EXPECT_FLOAT_EQ(seen.low, GameSceneBuilder::ComboRestAlpha) << "below the start combo count: no animation";
        EXPECT_FLOAT_EQ(seen.high, GameSceneBuilder::ComboRestAlpha);
        EXPECT_EQ(seen.largest, size);
    }
    // The second pass shows that the animation plays again from rest, not just the first time.
    for (int count = 5; count <= 6; ++count) {
        Kill();
        // The blink is looked for in the first two frames alone, because the next window already
        // expects full opacity.
        const Seen blink = Over(2);
        EXPECT_EQ(text->text(), std::to_string(count));
        EXPECT_FLOAT_EQ(blink.low, 0.0f) << "count " << count << " blinks in";
        const Seen pop = Over(4);
        EXPECT_FLOAT_EQ(pop.high, 1.0f) << "at full opacity";
        // Integer arithmetic rounds the bound down: a resting size of 41 asks for at least 61.
        EXPECT_GE(pop.largest, size * 3 / 2) << "and half as large again";
        Over(30);
        EXPECT_NEAR(group->alpha(), GameSceneBuilder::ComboRestAlpha, 1e-5f) << "then rests again";
        EXPECT_EQ(text->fontSize(), size);
        EXPECT_FALSE(group->blocksRaycasts());
    }
}
