/*
 * Lets a timeline clip slow the game's time scale and checks the blend, the director's own clock
 * and what is restored afterwards. The clip's value is weighted against the time scale the game
 * set for itself, and that one returns when the director stops, ends or is destroyed. A change
 * made by the game meanwhile becomes the value to return to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Timeline/DirectorUpdateMode.h"
#include "Engine/Timeline/DirectorWrapMode.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimeScaleTrack.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

// A 1 s timeline whose one clip asks for `value` over its whole length and eases back over the
// last `easeOut` seconds.
std::shared_ptr<TimelineAsset> SlowDown(float value, double easeOut) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->duration = 1.0;
    auto track = std::make_shared<TimeScaleTrack>();
    auto& clip = track->CreateClip();
    clip.duration = 1.0;
    clip.easeOutDuration = easeOut;
    // The cast is unchecked; it holds because a TimeScaleTrack's clips carry this asset type.
    std::static_pointer_cast<TimeScalePlayableAsset>(clip.asset)->timeScale = value;
    timeline->tracks.push_back(track);
    return timeline;
}

class TimeScaleTrackTest : public testing_support::RuntimeTest {
protected:
    TimeScaleTrackTest() {
        director = SceneObject::Create("Director")->AddComponent<PlayableDirector>();
        // On unscaled time the clip cannot slow the clock that moves it along.
        director->SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
        director->SetExtrapolationMode(DirectorWrapMode::None);
        director->SetPlayableAsset(SlowDown(0.2f, 0.5));
    }
    // Applies the track at one instant without playing, and reads back the global time scale.
    float At(double time) {
        director->SetTime(time);
        director->Evaluate();
        return Time::timeScale();
    }
    PlayableDirector* director;
};

TEST_F(TimeScaleTrackTest, TheClipsValueEasesBackIntoTheGamesOwnTimeScale) {
    struct Case {
        double time;
        float timeScale;
    };
    // Halfway through the ease-out, at 0.75, the mix is 0.2 * 0.5 + 1 * 0.5 = 0.6; at 0.9 it is
    // 0.2 * 0.2 + 1 * 0.8 = 0.84.
    for (const Case c : {Case{0.0, 0.2f}, Case{0.4, 0.2f}, Case{0.75, 0.6f}, Case{0.9, 0.84f}, Case{1.0, 1.0f}})
        EXPECT_NEAR(At(c.time), c.timeScale, 1e-5f) << "t = " << c.time;
}

TEST_F(TimeScaleTrackTest, ADirectorOnRealTimeIsNotSlowedByItsOwnTrackAndEndsAtFullSpeed) {
    director->Play();
    Frame();
    EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-5f);
    // The track sets the scale during a frame, so the next frame is the first whose delta time is
    // slowed.
    Frame();
    EXPECT_NEAR(Time::deltaTime(), 0.2f / 60.0f, 1e-5f) << "game time runs slow";
    // 61 frames of 1/60 s have now run, one more than the second needs, so rounding cannot leave
    // the director just short of its end.
    Frames(59);
    EXPECT_EQ(director->playableGraph(), nullptr) << "one second of real time ends it";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Frame();
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(TimeScaleTrackTest, AStopOrADestructionInTheMiddleGivesTheGameItsTimeScaleBack) {
    director->Play();
    Frames(10);
    ASSERT_NEAR(Time::timeScale(), 0.2f, 1e-5f);
    director->Stop();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "stopped";

    director->Play();
    // Ten frames are about 0.17 s, well before the ease-out begins at 0.5 s, so the clip has full
    // weight.
    Frames(10);
    ASSERT_NEAR(Time::timeScale(), 0.2f, 1e-5f);
    Object::Destroy(&director->sceneObject());
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "destroyed";
}

TEST_F(TimeScaleTrackTest, TheGamesOwnTimeScaleIsTheOneItHadOrWasGivenWhileTheTrackRan) {
    Time::SetTimeScale(0.5f);
    EXPECT_NEAR(At(0.75), 0.5f * 0.2f + 0.5f * 0.5f, 1e-5f) << "eases back to the game's own 0.5";
    // The director was only evaluated, never played, yet the stop gives the scale back.
    director->Stop();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);

    // The game pauses itself while the track runs: the clip at full weight still rules, but the
    // pause is the game's own time scale from then on, and the stop leaves it paused.
    director->Play();
    // The track runs before and after the pause, so it has frames in which to meet the game's new
    // value.
    Frames(5);
    Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-6f);
    director->Stop();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);

    // Set by someone else after the track's last frame: the stop leaves it alone.
    Time::SetTimeScale(1.0f);
    director->Play();
    Frames(5);
    // No frame runs between this and the stop, so the track never sees the value.
    Time::SetTimeScale(0.7f);
    director->Stop();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
}

class TimeScaleFileTest : public testing_support::AuthoredAssetsTest {};

TEST_F(TimeScaleFileTest, AClipsTimeScaleIsReadAndANegativeOneRefused) {
    // Zero is a valid time scale for a clip and must load; only values below it are refused.
    Author("Timelines/Stop", R"({"tracks": [{"type": "TimeScaleTrack", "clips": [{"duration": 0.2, "timeScale": 0}]}]})");
    auto timeline = TimelineAsset::Load("Timelines/Stop");
    ASSERT_EQ(timeline->tracks.size(), 1u);
    const auto& clip = timeline->tracks[0]->clips().at(0);
    EXPECT_FLOAT_EQ(std::static_pointer_cast<TimeScalePlayableAsset>(clip.asset)->timeScale, 0.0f);

    Author("Timelines/Bad", R"({"tracks": [{"type": "TimeScaleTrack", "clips": [{"duration": 1, "timeScale": -1}]}]})");
    ExpectRefused("Timelines/Bad", [](const std::string& path) { TimelineAsset::Load(path); }, "tracks[0].clips[0].timeScale");
}

} // namespace
