/*
 * Builds the game scene's UI panels from bare objects and checks when they appear, what text they
 * show and which signals their buttons send. The fixtures and tests create the parts, hand them to
 * the panel and inject it last, so a panel can use its parts from the moment of injection. Signals
 * fired on the bus then play the role of a goal, a drop, a kill or the level start. Delays are
 * measured in game time over whole frames, so their limits leave a little room.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/ObservablePointerClickTrigger.h"
#include "Engine/UI/Text.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/UI/ClearedGroup.h"
#include "Game/Scenes/Game/UI/ComboGroup.h"
#include "Game/Scenes/Game/UI/FailedGroup.h"
#include "Game/Scenes/Game/UI/HeaderGroup.h"
#include "Game/Scenes/Game/UI/Tutorial.h"
#include "LevelSceneFixture.h"

using namespace Vortane;
using namespace Vortane::Scenes::Game;
using namespace Vortane::Scenes::Game::UI;

namespace {

/// A panel object with its canvas group and button, injected from the scene container.
template <class Panel>
struct PanelParts {
    Panel* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Graphic* button = nullptr;

    // The three values must change together. A group at alpha 1 that does not take input, or one
    // halfway through a fade, is neither shown nor hidden and fails both checks.
    bool shown() const { return group->alpha() == 1.0f && group->interactable() && group->blocksRaycasts(); }
    bool hidden() const { return group->alpha() == 0.0f && !group->interactable() && !group->blocksRaycasts(); }
    // Calls the click trigger directly, with no raycast, so the click arrives even while the group
    // does not take input. A hidden panel must therefore ignore it by its own logic.
    void Click() const { engine::ObservablePointerClickTrigger::Of(button->sceneObject()).OnPointerClick({}); }
};

class Panels : public level_scene::LevelScene {
protected:
    template <class Panel>
    PanelParts<Panel> MakePanel() {
        PanelParts<Panel> parts;
        auto* object = engine::SceneObject::Create("Panel");
        parts.group = object->AddComponent<engine::CanvasGroup>();
        parts.panel = object->AddComponent<Panel>();
        parts.button = engine::SceneObject::Create("Button", &object->transform())->AddComponent<engine::Graphic>();
        // The parts go in before injection because the tests expect the panel to be hidden as soon
        // as MakePanel returns, with no frame run in between.
        parts.panel->SetParts(parts.group, parts.button);
        scene->InjectHierarchy(*object);
        return parts;
    }
};

} // namespace

TEST_F(Panels, TheClearedPanelShows2500MsOfGameTimeAfterTheGoalAndItsButtonFiresOnce) {
    auto cleared = MakePanel<ClearedGroup>();
    EXPECT_TRUE(cleared.hidden());
    cleared.Click();
    Frames(10);
    EXPECT_EQ(uiNexts, 0) << "a click before the panel shows does nothing";
    bus->Fire(EnterGoalSignal{});
    const float shownAfter = SecondsUntil([&] { return cleared.shown(); });
    // The lower limit forgives 1 ms of rounding in the summed frame times, and the upper one
    // allows two extra frames: with a kDt of 1/60 the panel must appear between 2.499 and about
    // 2.533 s.
    EXPECT_GE(shownAfter, 2.5f - 1e-3f);
    EXPECT_LT(shownAfter, 2.5f + 2 * kDt);
    cleared.Click();
    cleared.Click();
    EXPECT_EQ(uiNexts, 1);
    EXPECT_TRUE(cleared.shown()) << "it stays shown";
}

TEST_F(Panels, TheFailedPanelShows500MsAfterTheFrameThatSeesTheDrop) {
    auto failed = MakePanel<FailedGroup>();
    EXPECT_TRUE(failed.hidden());
    bus->Fire(PlayerDroppedDownSignal{});
    const float shownAfter = SecondsUntil([&] { return failed.shown(); });
    // The lower limit lies a frame above the delay, so a panel that began its wait inside Fire
    // would appear too early. With a kDt of 1/60 the window runs from about 0.516 to 0.55 s.
    EXPECT_GE(shownAfter, 0.5f + kDt - 1e-3f) << "the drop is seen in the next frame, then 500 ms";
    EXPECT_LT(shownAfter, 0.5f + 3 * kDt);
    failed.Click();
    EXPECT_EQ(uiRetries, 1);
}

TEST_F(Panels, WithTheTimeScaleAtZeroNeitherPanelShows) {
    auto cleared = MakePanel<ClearedGroup>();
    auto failed = MakePanel<FailedGroup>();
    engine::Time::SetTimeScale(0.0f);
    bus->Fire(PlayerDroppedDownSignal{});
    // At scale 0 these frames add no game time, so the half-second delay makes no progress however
    // many of them run. Back at scale 1, 60 frames are enough for it to finish.
    Frames(600);
    EXPECT_TRUE(failed.hidden());
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(FramesUntil([&] { return failed.shown(); }, 60));
    EXPECT_TRUE(cleared.hidden());
}

TEST_F(Panels, ADropAfterTheGoalShowsOnlyTheClearedPanel) {
    auto cleared = MakePanel<ClearedGroup>();
    auto failed = MakePanel<FailedGroup>();
    bus->Fire(EnterGoalSignal{});
    // The drop has to arrive while the cleared panel is still waiting. At 60 frames a second it
    // comes 0.5 s into the 2.5 s delay, and the 300 frames after it leave time for either panel to
    // show.
    Frames(30);
    bus->Fire(PlayerDroppedDownSignal{});
    Frames(300);
    EXPECT_TRUE(cleared.shown());
    EXPECT_TRUE(failed.hidden());
    failed.Click();
    EXPECT_EQ(uiRetries, 0);
}

namespace {
class ComboPanel : public level_scene::LevelScene {
protected:
    ComboPanel() : LevelScene({{"comboDuration", 2.5}, {"startComboCount", 3}}) {
        counter = Add<ComboCounter>("ComboCounter");
        // Bound before the panel is injected, so the panel and the test watch the same counter.
        scene->Bind<ComboCounter>().FromInstance(counter);
        auto* object = engine::SceneObject::Create("ComboPanel");
        text = object->AddComponent<engine::Text>();
        // No count can produce this text, so a write made at injection would be noticed.
        text->SetText("authored");
        director = object->AddComponent<engine::PlayableDirector>();
        panel = object->AddComponent<ComboGroup>();
        panel->SetParts(text, director);
        scene->InjectHierarchy(*object);
    }
    ComboCounter* counter = nullptr;
    engine::Text* text = nullptr;
    engine::PlayableDirector* director = nullptr;
    ComboGroup* panel = nullptr;
};
} // namespace

TEST_F(ComboPanel, TheTextFollowsEachChangeAndTheAnimationRestartsFromTheStartComboCount) {
    EXPECT_EQ(text->text(), "authored") << "until the first change";
    struct Step {
        int kills;
        std::string text;
        bool restarted;
    };
    // startComboCount 3: the animation restarts at 3 and every count above it, never at the reset.
    const std::vector<Step> steps{{1, "1", false}, {1, "2", false}, {1, "3", true}, {1, "4", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        // Moves the director off zero so that a restart can be seen as a time of exactly 0.
        // Without this, a step that plays nothing could look like a restart. No frame runs before
        // the check, so the time does not advance by itself.
        director->SetTime(0.75);
        for (int i = 0; i < step.kills; ++i) bus->Fire(KillEnemySignal{});
        EXPECT_EQ(text->text(), step.text);
        EXPECT_EQ(director->time() == 0.0, step.restarted);
    }
    director->SetTime(0.75);
    // No more kills come, so the combo runs out by itself: 2.5 s is 150 frames at 60 a second,
    // well within the 400 allowed.
    ASSERT_TRUE(FramesUntil([&] { return counter->count() == 0; }, 400));
    EXPECT_EQ(text->text(), "0");
    EXPECT_NE(director->time(), 0.0) << "the reset does not play the animation";
}

namespace {
struct HeaderCase {
    std::int32_t index;
    std::string shown;
};
class Header : public level_scene::LevelScene, public ::testing::WithParamInterface<HeaderCase> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam can already be used
    // here to choose the level index.
    Header() : LevelScene(nlohmann::json::object(), GetParam().index) {}
};
} // namespace

TEST_P(Header, ShowsTheLevelNumber) {
    auto* object = engine::SceneObject::Create("Header");
    auto* text = object->AddComponent<engine::Text>();
    auto* header = object->AddComponent<HeaderGroup>();
    header->SetText(text);
    scene->InjectHierarchy(*object);
    EXPECT_EQ(text->text(), GetParam().shown);
}

// The label is the index plus one. The last case is the largest 32-bit signed value, where adding
// one in 32 bits would overflow, so the sum needs a wider type to give 2147483648.
INSTANTIATE_TEST_SUITE_P(Indexes, Header,
                         ::testing::Values(HeaderCase{0, "1"}, HeaderCase{1, "2"}, HeaderCase{41, "42"},
                                           HeaderCase{2147483647, "2147483648"}));

namespace {
class TutorialOverlay : public level_scene::LevelScene, public ::testing::WithParamInterface<bool> {
protected:
    TutorialOverlay() : LevelScene(nlohmann::json::object(), 0, GetParam()) {}
};
} // namespace

TEST_P(TutorialOverlay, ShowsFromInjectionUntilTheLevelStartsOnlyWhenTheEntryAsksForIt) {
    const bool asks = GetParam();
    auto* object = engine::SceneObject::Create("Tutorial");
    object->SetActive(false); // authored hidden
    object->AddComponent<Tutorial>();
    // Injection has to reach a component on an inactive object: when the entry asks for the
    // tutorial, the object must be active as soon as this call returns, before any frame.
    scene->InjectHierarchy(*object);
    EXPECT_EQ(object->activeSelf(), asks);
    Frames(5);
    EXPECT_EQ(object->activeSelf(), asks);
    bus->Fire(StartLevelSignal{});
    EXPECT_FALSE(object->activeSelf());
    bus->Fire(StartLevelSignal{});
    EXPECT_FALSE(object->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(ShowHowToControl, TutorialOverlay, ::testing::Bool());
