/*
 * Drives a hand-check scene in which a timeline controller and a tween answer the same buttons,
 * and compares what each side logs and where it stands. Open loads one variant of the scene and
 * finds the parts the tests read; Tap goes through the pointer input, so the scene's own wiring is
 * tested too. The log level tells the two sides apart. A tap takes two frames, which the timing
 * checks have to allow for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Text.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Foundation/Tests/PlayableDirectorPlayerTester.h"
#include "Foundation/Tests/PlayableDirectorPlayerTesterScene.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using Vortane::PlayableDirectorPlayer;
using Vortane::Tests::PlayableDirectorPlayerTester;
using Vortane::Tests::PlayableDirectorPlayerTesterScene;

namespace {

// The order must be that of the buttons from top to bottom, because Tap works out the height of a
// button from its position in this list.
const std::vector<std::string> kActions = {"Clear",    "Play",     "Pause",   "Kill",
                                           "KillWithComplete", "Complete", "NormalizedTimeEqual0", "TimeEqual1",
                                           "NormalizedTimeEqual099", "NormalizedTimeEqual1"};

// The hand-check scene, driven by tapping its buttons.
class TesterScene : public testing_support::RuntimeTest {
protected:
    void Open(const std::string& suffix = "") {
        // Tap's coordinates hold for this screen size only.
        Screen::SetSize(1080, 1920);
        PlayableDirectorPlayerTesterScene::Register(*runtime);
        // The suffix picks the timeline variant. A test may open several scenes in turn; the
        // pointers below are then replaced, and the old ones must not be used.
        runtime->LoadSceneNow(std::string(PlayableDirectorPlayerTesterScene::kName) + suffix);
        auto& scene = runtime->activeScene();
        tester = scene.FindObjectsOfType<PlayableDirectorPlayerTester>().at(0);
        player = scene.FindObjectsOfType<PlayableDirectorPlayer>().at(0);
        label = scene.FindRoot("Canvas")->transform().Find("TimeText")->sceneObject().GetComponent<Text>();
        target = &scene.FindRoot("TweenTarget")->transform();
        // One frame passes before the log is emptied, so lines written while the scene starts are
        // not counted in a test.
        Frame();
        log.Clear();
    }
    // Taps the button of `action` (two frames: press, release).
    void Tap(const std::string& action) {
        // "Play" has index 1 and is tapped at 1920 - 150 - 70 = 1700, measured from the bottom. A
        // name missing from the list gives index 10, a point below the last button, without any
        // error.
        const auto index = static_cast<float>(std::find(kActions.begin(), kActions.end(), action) - kActions.begin());
        runtime->input().SetPointerPosition(Vector3(540, 1920 - 150 - 70 * index, 0));
        runtime->input().PressPointer();
        Frame();
        runtime->input().ReleasePointer();
        Frame();
    }
    // The log lines of one side: the controller's (information) or the tween's (warnings).
    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries())
            if (entry.level == level) lines.push_back(entry.message);
        return lines;
    }
    PlayableDirectorPlayerTester* tester = nullptr;
    PlayableDirectorPlayer* player = nullptr;
    Text* label = nullptr;
    Transform* target = nullptr;
};

TEST_F(TesterScene, TheFirstPlayWritesBothSidesStartAndPlayAndTheLabelCountsFromZero) {
    Open();
    Tap("Play");
    EXPECT_EQ(Lines(LogLevel::Info), (std::vector<std::string>{"OnStart \tloopCount:0", "OnPlay \tloopCount:0"}));
    EXPECT_EQ(Lines(LogLevel::Warning), (std::vector<std::string>{"OnStart \tloopCount:0", "OnPlay \tloopCount:0"}));
    EXPECT_EQ(label->text(), "0.017s") << "counting from the update after the start";
    // One frame of 1/60 s is already on the label, so 59 more make exactly one second.
    Frames(59);
    EXPECT_EQ(label->text(), "1.000s");
    EXPECT_GT(target->position().y, 0.0f);
}

TEST_F(TesterScene, OnALoopTimelineEachSideCountsItsLoopsAndTheLabelCountsAcross) {
    Open("Loop");
    Tap("Play");
    Frames(60 * 7); // 7 s: two passes of the 3 s timeline and of the 3 s tween
    auto count = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning}) {
        const auto lines = Lines(level);
        EXPECT_EQ(count(lines, "OnStepComplete \tloopCount:1"), 1) << static_cast<int>(level);
        EXPECT_EQ(count(lines, "OnStepComplete \tloopCount:2"), 1) << static_cast<int>(level);
        // A looping timeline has no natural end, so neither side may report a kill.
        EXPECT_EQ(count(lines, "OnKill \tloopCount:2"), 0) << static_cast<int>(level);
    }
    // The label's time does not fall back at a wrap. The tolerance of three frames covers the ones
    // spent in the tap.
    EXPECT_NEAR(tester->time(), 7.0f, 0.05f);
}

TEST_F(TesterScene, PauseKeepsTheLabelCountingAndKillStopsIt) {
    Open();
    Tap("Play");
    Tap("Pause");
    const float paused = tester->time();
    Frames(30);
    // Thirty frames are half a second: the label goes on although both sides are paused.
    EXPECT_NEAR(tester->time(), paused + 0.5f, 0.01f);
    Tap("Kill");
    const float killed = tester->time();
    Frames(30);
    EXPECT_EQ(tester->time(), killed);
}

TEST_F(TesterScene, KillWithCompleteOnAHoldOrNoneTimelineWritesCompleteThenKillWithCountOne) {
    for (const char* suffix : {"", "None"}) {
        Open(suffix);
        Tap("Play");
        // Drops the start and play lines, leaving just what the kill writes. Being carried to the
        // end counts as one loop, hence the count of 1 in both lines.
        log.Clear();
        Tap("KillWithComplete");
        EXPECT_EQ(Lines(LogLevel::Info), (std::vector<std::string>{"OnComplete \tloopCount:1", "OnKill \tloopCount:1"}))
            << suffix;
    }
}

TEST_F(TesterScene, ClearThenPlayMakesAFreshTweenFromHeightZero) {
    Open();
    Tap("Play");
    Frames(60);
    auto first = tester->tweener();
    Tap("Clear");
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(tester->tweener(), nullptr);
    Tap("Play");
    // Must hold before the next check, which a null tweener would pass as well.
    ASSERT_NE(tester->tweener(), nullptr);
    EXPECT_NE(tester->tweener(), first);
    EXPECT_LT(target->position().y, 2.0f) << "started again from 0";
}

TEST_F(TesterScene, TheTimeScaleReachesTheControllerAtOnceAndTheTweenAtTheNextPlay) {
    Open();
    Tap("Play");
    tester->SetTimeScale(2.0f);
    EXPECT_EQ(player->timeScale(), 2.0f);
    // The running tween keeps the scale it was started with; the new one is handed over when Play
    // is tapped again.
    EXPECT_EQ(tester->tweener()->timeScale(), 1.0f);
    Tap("Pause");
    Tap("Play");
    EXPECT_EQ(tester->tweener()->timeScale(), 2.0f);
}

TEST_F(TesterScene, TimeActionsMoveBothSides) {
    Open();
    Tap("Play");
    // Both sides must stand still, since each following tap lets two frames pass and would move
    // the times away from the exact values expected.
    Tap("Pause");
    Tap("TimeEqual1");
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
    EXPECT_FLOAT_EQ(tester->tweener()->Elapsed(), 1.0f);
    Tap("NormalizedTimeEqual099");
    // The timeline lasts 3 s, so 0.99 of it is 2.97 s. The tween holds its time as a float, hence
    // the wider tolerance there.
    EXPECT_NEAR(player->time(), 3.0 * 0.99, 1e-6);
    EXPECT_NEAR(tester->tweener()->Elapsed(), 2.97f, 1e-5f);
    Tap("NormalizedTimeEqual0");
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    EXPECT_EQ(target->position().y, 0.0f);
}

TEST_F(TesterScene, TheLabelShowsThreeDecimalsAndAnS) {
    Open();
    tester->SetTime(1.23456f);
    // Rounded, not cut off: 1.23456 gives 1.235. The text changes within SetTime, without a frame.
    EXPECT_EQ(label->text(), "1.235s");
    tester->SetTime(0.0f);
    EXPECT_EQ(label->text(), "0.000s");
}

} // namespace
