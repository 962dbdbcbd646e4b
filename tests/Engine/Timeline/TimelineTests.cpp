/*
 * Covers timelines from clip weights up to authored files. Clips are first evaluated alone; then a
 * director plays an activation clip on a bound object through its wrap modes, pauses and clocks.
 * Animation tracks follow, driven either by a director bound to a player or by the player itself,
 * with the timeline as one of its states. The file tests write JSON, load it and check the fields
 * read, or the file and field named in the error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Timeline/ActivationTrack.h"
#include "Engine/Timeline/AnimationTrack.h"
#include "Engine/Timeline/Playable.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/Timeline/TimelineTransition.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

// The clip covers 1 to 3 s: it rises until 1.5, holds full weight until 2 and falls from there to
// its end.
TEST(TimelineClip, WeightsRampOverTheEaseInAndEaseOut) {
    TimelineClip clip;
    clip.start = 1.0;
    clip.duration = 2.0;
    clip.easeInDuration = 0.5;
    clip.easeOutDuration = 1.0;
    struct Case {
        double time;
        float weight;
    };
    // At 1.25 half of the 0.5 s ease-in has passed, giving 0.5; at 2.9 a tenth of the 1 s ease-out
    // is left, giving 0.1. Times outside the clip weigh 0.
    for (const Case c : {Case{0.9, 0.0f}, Case{1.0, 0.0f}, Case{1.25, 0.5f}, Case{1.5, 1.0f}, Case{2.0, 1.0f},
                         Case{2.5, 0.5f}, Case{2.9, 0.1f}, Case{3.0, 0.0f}, Case{3.5, 0.0f}})
        EXPECT_NEAR(clip.EvaluateWeight(c.time, 10.0), c.weight, 1e-5f) << "t = " << c.time;
    // Eases longer than the clip: the smaller ramp wins.
    clip.easeInDuration = clip.easeOutDuration = 2.0;
    // At 2.0 both ramps stand at 0.5. Their product would be 0.25, so this value tells the two
    // rules apart.
    EXPECT_NEAR(clip.EvaluateWeight(2.0, 10.0), 0.5f, 1e-5f);
}

TEST(TimelineClip, AClipEndingAtTheTimelinesEndCoversThatInstant) {
    TimelineClip clip;
    clip.start = 0.0;
    clip.duration = 2.0;
    // A clip's end is normally exclusive. Only when the timeline ends there too does the clip
    // still hold, so that the last instant is not left empty.
    EXPECT_FALSE(clip.Contains(2.0, 5.0));
    EXPECT_TRUE(clip.Contains(2.0, 2.0));
}

// A timeline of `duration` with one activation clip from `on` to `off`.
std::shared_ptr<TimelineAsset> Blink(double duration, double on, double off) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->duration = duration;
    auto track = std::make_shared<ActivationTrack>();
    auto& clip = track->CreateClip();
    clip.start = on;
    // A clip stores its length, not its end: on at 0.5 and off at 1.0 gives a duration of 0.5.
    clip.duration = off - on;
    timeline->tracks.push_back(track);
    return timeline;
}

class DirectorTest : public testing_support::RuntimeTest {
protected:
    // The asset is set before the binding, because the binding is keyed by a track of that very
    // asset. The three handlers record the notifications in the order they arrive.
    DirectorTest() {
        blade = SceneObject::Create("Blade");
        director = SceneObject::Create("Director")->AddComponent<PlayableDirector>();
        director->SetPlayableAsset(Blink(2.0, 0.5, 1.0));
        director->SetGenericBinding(director->playableAsset()->tracks[0].get(), blade);
        director->played().Add([this](PlayableDirector&) { events.push_back("played"); });
        director->paused().Add([this](PlayableDirector&) { events.push_back("paused"); });
        director->stopped().Add([this](PlayableDirector&) { events.push_back("stopped"); });
    }
    SceneObject* blade;
    PlayableDirector* director;
    std::vector<std::string> events;
};

TEST_F(DirectorTest, AnActivationTrackKeepsItsObjectActiveDuringItsClipsAndRestoresItAtTheStop) {
    director->Play();
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
        // The clip runs from 0.5 up to, but not including, 1.0, so the blade is already off in the
        // fourth frame.
        Frame(0.25f);
        seen.push_back(blade->activeSelf());
    }
    // t = 0.25, 0.5, 0.75, 1.0, 1.25, 1.5
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, false}));
    // The blade is inactive at this point, so the flag checked next can only come from the
    // restore.
    director->Stop();
    EXPECT_TRUE(blade->activeSelf()) << "the flag it had before the timeline";
    EXPECT_EQ(director->playableGraph(), nullptr);
}

TEST_F(DirectorTest, WrapModes) {
    struct Case {
        DirectorWrapMode mode;
        double timeAfter;
        PlayState state;
        std::vector<std::string> events;
    };
    // After 2.5 s Hold stays at the end, 2.0, and still counts as playing; Loop wraps to 2.5 - 2.0
    // = 0.5; None stops by itself, which puts the time back to 0 and raises the stopped event.
    for (const Case& c : {Case{DirectorWrapMode::Hold, 2.0, PlayState::Playing, {"played"}},
                          Case{DirectorWrapMode::Loop, 0.5, PlayState::Playing, {"played"}},
                          Case{DirectorWrapMode::None, 0.0, PlayState::Paused, {"played", "stopped"}}}) {
        events.clear();
        director->Stop();
        // Stopping a director left playing by the previous case may raise an event of its own,
        // which must not count for this one.
        events.clear();
        // Each case starts from 0, wherever the one before left the clock.
        director->SetTime(0.0);
        director->SetExtrapolationMode(c.mode);
        director->Play();
        Frames(10, 0.25f); // 2.5 s on a 2 s timeline
        // Steps of 0.25 are exact in binary, so the summed time can be compared without a
        // tolerance.
        EXPECT_DOUBLE_EQ(director->time(), c.timeAfter) << static_cast<int>(c.mode);
        EXPECT_EQ(director->state(), c.state) << static_cast<int>(c.mode);
        EXPECT_EQ(events, c.events) << static_cast<int>(c.mode);
    }
}

TEST_F(DirectorTest, ThePausedNotificationAndEvaluateWithoutPlaying) {
    director->SetTime(0.75);
    // Evaluate applies the tracks at the set time but neither changes the state nor raises the
    // played event, as the event list at the end shows.
    director->Evaluate();
    EXPECT_TRUE(blade->activeSelf());
    EXPECT_NE(director->playableGraph(), nullptr) << "evaluating builds the graph";
    EXPECT_EQ(director->state(), PlayState::Paused);
    director->Play();
    director->Pause();
    // Pausing a paused director is silent: one paused event is expected for two calls.
    director->Pause();
    EXPECT_EQ(events, (std::vector<std::string>{"played", "paused"}));
}

TEST_F(DirectorTest, RealTimeDirectorsIgnoreTheTimeScaleAndTheRootSpeedScalesTheClock) {
    Time::SetTimeScale(0.0f);
    director->SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    director->Play();
    // Two steps of 0.25 s move the clock to 0.5 although the time scale is 0.
    Frames(2, 0.25f);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    // At root speed 2 a frame of 0.25 s counts as 0.5 s, taking the clock from 0.5 to 1.0.
    director->playableGraph()->GetRootPlayable(0)->SetSpeed(2.0);
    Frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
    director->SetTimeUpdateMode(DirectorUpdateMode::GameTime);
    Frames(2, 0.25f);
    EXPECT_DOUBLE_EQ(director->time(), 1.0) << "game time stands still at time scale 0";
    // The time scale is global and not the director's own, so the test puts it back.
    Time::SetTimeScale(1.0f);
}

TEST_F(DirectorTest, DirectorsAdvanceAfterTheBehavioursUpdateAndBeforeTheUpdatePhaseEnds) {
    struct Probe : Behaviour {
        PlayableDirector* director = nullptr;
        // Starting at -1 tells a probe that never ran from one that read time 0.
        double seen = -1;
        void Update() override { seen = director->time(); }
    };
    auto* probe = SceneObject::Create("Probe")->AddComponent<Probe>();
    probe->director = director;
    double atUpdateEnd = -1;
    // This handler reads the clock later in the same frame than the probe does: the probe still
    // sees 0, the handler sees the 0.25 s step already made.
    runtime->AddPhaseHandler(FramePhase::Update, [&] { atUpdateEnd = director->time(); });
    director->Play();
    Frame(0.25f);
    EXPECT_DOUBLE_EQ(probe->seen, 0.0);
    EXPECT_DOUBLE_EQ(atUpdateEnd, 0.25);
}

// One slide clip of `path` from x = 0 to x = 4 over 1 s.
std::shared_ptr<AnimationClip> Slide(const std::string& path) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    BoneCurves bone;
    bone.path = path;
    // Key times come first, then the positions: x is 4 * t, so halfway through the clip it is 2.
    bone.translation = {{0.0f, 1.0f}, {{0, 0, 0}, {4, 0, 0}}};
    clip->bones.push_back(bone);
    return clip;
}

TEST_F(DirectorTest, AnAnimationTrackPlaysItsClipsOnTheBoundPlayerUntilTheStop) {
    auto* character = SceneObject::Create("Character");
    auto* arm = SceneObject::Create("Arm", &character->transform());
    auto* player = character->AddComponent<AnimationPlayer>();
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->duration = 2.0;
    auto track = std::make_shared<AnimationTrack>();
    auto& clip = track->CreateClip();
    clip.start = 0.5;
    clip.duration = 1.0;
    // The cast fits because an AnimationTrack's clips carry this asset type; the animation itself
    // is set separately from the clip's timing.
    std::static_pointer_cast<AnimationPlayableAsset>(clip.asset)->clip = Slide("Arm");
    timeline->tracks.push_back(track);
    director->SetPlayableAsset(timeline);
    // An animation track is bound to the AnimationPlayer, where the activation track above took
    // the object itself.
    director->SetGenericBinding(track.get(), player);
    director->Play();
    Frames(4, 0.25f); // timeline at 1.0: half a second into the clip
    EXPECT_NEAR(arm->transform().localPosition().x, 2.0f, 1e-4f);
    director->Stop();
    // The stop comes before this pose is written; a timeline still playing would overwrite it in
    // the next frame.
    arm->transform().SetLocalPosition({-1, 0, 0});
    Frame();
    EXPECT_EQ(arm->transform().localPosition().x, -1.0f) << "a stopped timeline leaves the pose to the player";
}

TEST_F(DirectorTest, ATimelinePlayedAsAnAnimationStateDrivesThePoseAndItsOtherTracks) {
    auto* character = SceneObject::Create("Character");
    auto* arm = SceneObject::Create("Arm", &character->transform());
    auto* sword = SceneObject::Create("Sword", &character->transform());
    // Off by its own flag, so the restore at the end can be told from an object that is simply
    // active by default.
    sword->SetActive(false);
    auto* player = character->AddComponent<AnimationPlayer>();
    auto timeline = Blink(1.0, 0.25, 0.75);
    // There is no director here to hold a binding, so the track finds its object by path under the
    // player's own.
    timeline->tracks[0]->bindingPath = "Sword";
    timeline->tracks[0]->hasBindingPath = true;
    auto track = std::make_shared<AnimationTrack>();
    auto& clip = track->CreateClip();
    clip.duration = 1.0;
    std::static_pointer_cast<AnimationPlayableAsset>(clip.asset)->clip = Slide("Arm");
    timeline->tracks.push_back(track);
    // With no fade the state has full weight at once, and the arm's position can be checked
    // exactly.
    TimelineTransition slash(timeline, 0.0f);
    AnimationState* state = player->Play(slash);
    int ends = 0;
    state->events().OnEnd().Add([&] { ++ends; });
    // The timeline stands at 0.5: the arm is halfway along its slide and the sword inside its clip
    // from 0.25 to 0.75.
    Frames(2, 0.25f);
    EXPECT_NEAR(arm->transform().localPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(sword->activeSelf());
    // At 1.0 the end event has fired once, and the sword's clip is over.
    Frames(2, 0.25f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sword->activeSelf());
    player->Stop();
    EXPECT_FALSE(sword->activeSelf()) << "restored to its own flag";
}

class TimelineFileTest : public testing_support::AuthoredAssetsTest {};

TEST_F(TimelineFileTest, ReadsTracksClipsAndTheirFields) {
    Author("Timelines/Slash", R"({"tracks": [
        {"type": "ActivationTrack", "name": "Blade", "binding": "Body/Blade",
         "clips": [{"start": 0.1, "duration": 0.3, "name": "On"}, {"start": 0.6, "duration": 0.2}]},
        {"type": "AnimationTrack", "clips": [{"start": 0, "duration": 1, "easeInDuration": 0.25, "clipIn": 0.5}]}]})");
    auto timeline = TimelineAsset::Load("Timelines/Slash");
    ASSERT_EQ(timeline->tracks.size(), 2u);
    // The first track ends at 0.6 + 0.2 = 0.8 and the second at 1.0; the later end counts.
    EXPECT_DOUBLE_EQ(timeline->duration, 1.0) << "without a duration the last clip's end";
    const TrackAsset& blade = *timeline->tracks[0];
    EXPECT_EQ(blade.name, "Blade");
    EXPECT_TRUE(blade.hasBindingPath);
    EXPECT_EQ(blade.bindingPath, "Body/Blade");
    ASSERT_EQ(blade.clips().size(), 2u);
    EXPECT_EQ(blade.clips()[0].displayName, "On");
    EXPECT_DOUBLE_EQ(blade.clips()[1].start, 0.6);
    EXPECT_DOUBLE_EQ(timeline->tracks[1]->clips()[0].easeInDuration, 0.25);
    EXPECT_DOUBLE_EQ(timeline->tracks[1]->clips()[0].clipIn, 0.5);
    // A track without a binding in the file is marked as having none.
    EXPECT_FALSE(timeline->tracks[1]->hasBindingPath);
}

TEST_F(TimelineFileTest, BadFilesAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each row pairs a file with the path of the field its error must name. A missing type is
    // reported just like an unknown one, and an unknown key is refused, not skipped. 1e308 + 1e308
    // exceeds the largest double, so the sum becomes infinite. Broken JSON has no field to name.
    for (const Case& c : {
             Case{R"({"tracks": [{"type": "LaserTrack"}]})", "tracks[0].type"},
             Case{R"({"tracks": [{"name": "NoType"}]})", "tracks[0].type"},
             Case{R"({"tracks": [{"type": "ActivationTrack", "clips": [{"start": -1}]}]})", "tracks[0].clips[0].start"},
             Case{R"({"tracks": [{"type": "ActivationTrack", "clips": [{"duration": 0}]}]})", "tracks[0].clips[0].duration"},
             Case{R"({"tracks": [{"type": "ActivationTrack", "clips": [{"colour": 1}]}]})", "tracks[0].clips[0].colour"},
             // Each time finite, but their sum is not.
             Case{R"({"tracks": [{"type": "ActivationTrack", "clips": [{"start": 1e308, "duration": 1e308}]}]})",
                  "tracks[0].clips[0].duration"},
             Case{R"({"duration": "long"})", "duration"},
             Case{R"({"tracks": 3})", "tracks"},
             Case{R"({"tracks": [})", ""},
         }) {
        // The same file is written anew for each case, so each load has to read what is on disk
        // now.
        Author("Timelines/Bad", c.json);
        ExpectRefused("Timelines/Bad", [](const std::string& path) { TimelineAsset::Load(path); }, c.field);
    }
    ExpectRefused("Timelines/Missing", [](const std::string& path) { TimelineAsset::Load(path); }, "");
}

TEST_F(TimelineFileTest, ADirectorWithABadTimelineLogsItAndTheSceneGoesOn) {
    Author("Timelines/Unbound", R"({"duration": 1, "tracks": [{"type": "ActivationTrack", "binding": "Nobody",
        "clips": [{"duration": 1}]}]})");
    auto* director = SceneObject::Create("Director")->AddComponent<PlayableDirector>();
    // Loading accepts a binding that matches no object, as the file itself is well formed. The
    // error appears once a director uses the timeline, and the director then drops the asset and
    // stays paused.
    director->SetPlayableAsset(TimelineAsset::Load("Timelines/Unbound"));
    director->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unbound.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tracks[0].binding"));
    EXPECT_EQ(director->playableAsset(), nullptr);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_NO_THROW(Frames(3));

    // Through the asset loader, as a scene file names it: the error is logged and nothing loads.
    TimelineAsset::RegisterLoader();
    Author("Timelines/Broken", R"({"tracks": [{"type": "LaserTrack"}]})");
    // TimelineAsset::Load throws on such a file; the asset database logs the error and returns
    // null.
    EXPECT_EQ(AssetDatabase::Load<TimelineAsset>("Timelines/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tracks[0].type"));
}

TEST_F(TimelineFileTest, AnAuthoredDirectorNamingABadTimelineLoadsWithoutIt) {
    Author("Timelines/Good", R"({"duration": 1, "tracks": [{"type": "ActivationTrack", "clips": [{"duration": 1}]}]})");
    Author("Timelines/Broken", R"({"duration": 1, "tracks": [{"type": "ActivationTrack", "clips": [{"start": "soon"}]}]})");
    auto* director = SceneObject::Create("Director")->AddComponent<PlayableDirector>();
    // The mode is authored as a number, and 1 is read as Loop.
    const auto good = nlohmann::json::parse(R"({"playableAsset": "Timelines/Good", "extrapolationMode": 1,
        "initialTime": 0.5, "playOnAwake": true})");
    JsonFieldReader goodReader(good, "Scenes/Combo.json");
    director->VisitFields(goodReader);
    ASSERT_NE(director->playableAsset(), nullptr);
    EXPECT_EQ(director->extrapolationMode(), DirectorWrapMode::Loop);
    EXPECT_DOUBLE_EQ(director->initialTime(), 0.5);

    const auto bad = nlohmann::json::parse(R"({"playableAsset": "Timelines/Broken"})");
    JsonFieldReader badReader(bad, "Scenes/Combo.json");
    // The same director is read a second time: the bad path clears the good timeline it held, so
    // no stale asset stays in use.
    EXPECT_NO_THROW(director->VisitFields(badReader));
    EXPECT_EQ(director->playableAsset(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tracks[0].clips[0].start"));
    // Playing without an asset has to be harmless, since a scene with a broken timeline file
    // reaches this point.
    director->Play();
    EXPECT_NO_THROW(Frames(2));
}

TEST_F(TimelineFileTest, ATimelineTransitionReadsItsAuthoredFields) {
    // A timeline without tracks has no clip end to derive a length from, so the authored duration
    // is what counts.
    Author("Timelines/Idle", R"({"duration": 2, "tracks": []})");
    TimelineTransition idle;
    const auto fields = nlohmann::json::parse(R"({"asset": "Timelines/Idle", "fadeDuration": 0.1, "speed": 1.5, "loop": true})");
    JsonFieldReader reader(fields, "Templates/Player.json");
    idle.VisitFields(reader);
    ASSERT_NE(idle.asset(), nullptr);
    EXPECT_DOUBLE_EQ(idle.asset()->duration, 2.0);
    EXPECT_FLOAT_EQ(idle.fadeDuration(), 0.1f);
    auto* player = SceneObject::Create("Player")->AddComponent<AnimationPlayer>();
    // Looping and speed pass from the transition to the state that plays it.
    AnimationState* state = player->Play(idle);
    EXPECT_TRUE(state->isLooping());
    EXPECT_FLOAT_EQ(state->speed(), 1.5f);
    // The length is the timeline's own duration of 2 s and is not divided by the speed of 1.5.
    EXPECT_FLOAT_EQ(state->length(), 2.0f);
}

} // namespace
