/*
 * Checks the controller that plays a director: its stopped, paused and playing states, the events
 * it sends, the loops it counts and the tasks built on it. Make assembles a controller and
 * director and runs one frame so that Start is over; Reach then brings the controller into a
 * wanted state. A table applies one operation per row, and single tests cover natural ends, wraps,
 * unusual times, lifetime and cancellation. Handlers append to one shared list of events, which is
 * cleared wherever only later events matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Async/Task.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Reactive/Disposable.h"
#include "Engine/Timeline/Playable.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/PlayableGraph.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Foundation/PlayableDirectorPlayerExtensions.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using Vortane::PlayableDirectorPlayer;
using Vortane::PlayableDirectorPlayerExtensions;
using State = PlayableDirectorPlayer::PlayState;
using Events = std::vector<std::string>;

namespace {

// Sixteen frames make the fixture's 2 s timeline, so a test can name the very frame in which it
// ends.
constexpr float kFrame = 0.125f; // exact in binary: times add up without rounding

class ControllerTest : public testing_support::RuntimeTest {
protected:
    ControllerTest() { Make(DirectorWrapMode::Hold, 2.0); }

    // Can be called again within a test: it then replaces both components, so pointers kept from
    // before are no longer valid.
    void Make(DirectorWrapMode mode, double duration) {
        if (director) {
            Object::Destroy(&director->sceneObject());
            // Destruction takes effect during a frame, so this one lets the old components go
            // before new ones are made.
            Frame(kFrame);
        }
        auto* object = SceneObject::Create("HitStop");
        // Inactive until the timeline, the mode and the director are set, so that nothing wakes up
        // half connected.
        object->SetActive(false);
        director = object->AddComponent<PlayableDirector>();
        auto timeline = std::make_shared<TimelineAsset>();
        timeline->duration = duration;
        director->SetPlayableAsset(timeline);
        director->SetExtrapolationMode(mode);
        player = object->AddComponent<PlayableDirectorPlayer>();
        player->SetDirector(director);
        object->SetActive(true);
        // Subscribed before the first frame, so that events sent during Start would be recorded
        // too.
        Listen();
        Frame(kFrame); // Start
    }
    void Listen() {
        // The six streams write into one list, which keeps the order between events of different
        // kinds. The subscriptions returned below are dropped, yet the handlers stay connected.
        auto note = [this](const char* name) { return [this, name](const Unit&) { events.push_back(name); }; };
        player->OnStartAsObservable().Subscribe(note("start"));
        player->OnPlayAsObservable().Subscribe(note("play"));
        player->OnPauseAsObservable().Subscribe(note("pause"));
        player->OnStepCompleteAsObservable().Subscribe(note("step"));
        player->OnCompleteAsObservable().Subscribe(note("complete"));
        player->OnKillAsObservable().Subscribe(note("kill"));
    }
    // The state is put together from the public queries: what is neither stopped nor playing
    // counts as paused.
    State StateNow() const {
        return player->IsStopped() ? State::Stopped : (player->IsPlaying() ? State::Playing : State::Paused);
    }
    // Puts the controller in `state` at time 0.5 (Playing, Paused) or fresh (Stopped).
    void Reach(State state) {
        // Nothing to do, as Make leaves the controller stopped at time 0 and it has not been
        // played.
        if (state == State::Stopped) return;
        player->Play();
        // Four frames of 0.125 s give 0.5, the time the table expects wherever an operation leaves
        // it alone.
        Frames(4, kFrame);
        if (state == State::Paused) player->Pause();
        // Removes the events of getting here, so that a row lists only those of its own operation.
        events.clear();
    }

    PlayableDirector* director = nullptr;
    PlayableDirectorPlayer* player = nullptr;
    Events events;
};

enum class Op { Play, Pause, Kill, KillComplete, Complete, SetTime };

const char* Name(Op op) {
    switch (op) {
    case Op::Play: return "Play";
    case Op::Pause: return "Pause";
    case Op::Kill: return "Kill(false)";
    case Op::KillComplete: return "Kill(true)";
    case Op::Complete: return "Complete";
    case Op::SetTime: return "time = 1.25";
    }
    return "";
}

// One row of the table: an operation, the state and wrap mode it starts from, and what must hold
// right after it. For example, Complete from Playing in mode None leads to Stopped, sends complete
// and kill, and leaves time 2.0 with one loop.
struct Cell {
    Op op;
    State from;
    DirectorWrapMode mode;
    State to;
    Events events;
    double time;
    int loops;
};

class StateTable : public ControllerTest, public testing::WithParamInterface<Cell> {};

TEST_P(StateTable, Cell) {
    const Cell& c = GetParam();
    // Set before Reach, so that playback already runs in the row's mode. Half a second is well
    // short of the end, so the mode has no effect on the way.
    director->SetExtrapolationMode(c.mode);
    Reach(c.from);
    switch (c.op) {
    case Op::Play: player->Play(); break;
    case Op::Pause: player->Pause(); break;
    case Op::Kill: player->Kill(false); break;
    case Op::KillComplete: player->Kill(true); break;
    case Op::Complete: player->Complete(); break;
    case Op::SetTime: player->SetTime(1.25); break;
    }
    // No frame runs between the operation and these checks, so state, events, time and count must
    // change within the call itself.
    EXPECT_EQ(StateNow(), c.to);
    EXPECT_EQ(events, c.events);
    EXPECT_DOUBLE_EQ(player->time(), c.time);
    EXPECT_EQ(player->CompletedLoops(), c.loops);
}

using M = DirectorWrapMode;
// Rows ending at 2.0 were carried to the end of the timeline. They count one loop but send no step
// event, unlike a natural end, which sends step before complete. In wrap mode loop there is no end
// to go to, so Complete changes nothing and Kill(true) acts like Kill(false).
INSTANTIATE_TEST_SUITE_P(
    Controller, StateTable,
    testing::Values(
        // Play
        Cell{Op::Play, State::Stopped, M::Hold, State::Playing, {"start", "play"}, 0.0, 0},
        Cell{Op::Play, State::Playing, M::Hold, State::Playing, {}, 0.5, 0},
        Cell{Op::Play, State::Paused, M::Hold, State::Playing, {"play"}, 0.5, 0},
        // Pause
        Cell{Op::Pause, State::Stopped, M::Hold, State::Stopped, {}, 0.0, 0},
        Cell{Op::Pause, State::Playing, M::Hold, State::Paused, {"pause"}, 0.5, 0},
        Cell{Op::Pause, State::Paused, M::Hold, State::Paused, {}, 0.5, 0},
        // Kill(false), and Kill(true) in wrap mode loop: keep the time
        Cell{Op::Kill, State::Stopped, M::Hold, State::Stopped, {}, 0.0, 0},
        Cell{Op::Kill, State::Playing, M::Hold, State::Stopped, {"kill"}, 0.5, 0},
        Cell{Op::Kill, State::Paused, M::None, State::Stopped, {"kill"}, 0.5, 0},
        Cell{Op::KillComplete, State::Playing, M::Loop, State::Stopped, {"kill"}, 0.5, 0},
        Cell{Op::KillComplete, State::Paused, M::Loop, State::Stopped, {"kill"}, 0.5, 0},
        // Kill(true), other wrap modes: to the end
        Cell{Op::KillComplete, State::Stopped, M::Hold, State::Stopped, {}, 0.0, 0},
        Cell{Op::KillComplete, State::Playing, M::Hold, State::Stopped, {"complete", "kill"}, 2.0, 1},
        Cell{Op::KillComplete, State::Paused, M::None, State::Stopped, {"complete", "kill"}, 2.0, 1},
        // Complete
        Cell{Op::Complete, State::Stopped, M::Loop, State::Stopped, {}, 0.0, 0},
        Cell{Op::Complete, State::Playing, M::Loop, State::Playing, {}, 0.5, 0},
        Cell{Op::Complete, State::Paused, M::Loop, State::Paused, {}, 0.5, 0},
        Cell{Op::Complete, State::Stopped, M::Hold, State::Stopped, {}, 0.0, 0},
        Cell{Op::Complete, State::Playing, M::None, State::Stopped, {"complete", "kill"}, 2.0, 1},
        Cell{Op::Complete, State::Paused, M::Hold, State::Stopped, {"complete", "kill"}, 2.0, 1},
        // Writing the time
        Cell{Op::SetTime, State::Stopped, M::Hold, State::Paused, {}, 1.25, 0},
        Cell{Op::SetTime, State::Stopped, M::Loop, State::Paused, {}, 1.25, 0},
        Cell{Op::SetTime, State::Playing, M::Hold, State::Playing, {}, 1.25, 0},
        Cell{Op::SetTime, State::Paused, M::None, State::Paused, {}, 1.25, 0}),
    [](const testing::TestParamInfo<Cell>& info) {
        // The index keeps names unique even if two rows share operation, state and mode, since a
        // repeated name is refused by the test library.
        std::string name = std::string(Name(info.param.op)) + "_from_" +
                           (info.param.from == State::Stopped ? "Stopped" : info.param.from == State::Playing ? "Playing" : "Paused") +
                           "_" + std::to_string(static_cast<int>(info.param.mode)) + "_" + std::to_string(info.index);
        // Test names may hold only letters, digits and underscores, so "Kill(true)" becomes
        // "Kill_true_". The cast is needed because std::isalnum is undefined for negative char
        // values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(ControllerTest, PauseThenPlayResumesAtThePausedTimeWithItsLoops) {
    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    player->Play();
    Frames(20, kFrame); // 2.5 s: one wrap
    player->Pause();
    const double paused = player->time();
    // One second of frames while paused must add nothing to the time or the loops.
    Frames(8, kFrame);
    player->Play();
    EXPECT_DOUBLE_EQ(player->time(), paused);
    EXPECT_EQ(player->CompletedLoops(), 1);
    Frames(2, kFrame);
    EXPECT_DOUBLE_EQ(player->time(), paused + 0.25);
}

TEST_F(ControllerTest, NaturalEndsInTheThreeWrapModes) {
    struct Case {
        DirectorWrapMode mode;
        Events events;
        int loops;
        bool stopped;
    };
    for (const Case& c : {Case{M::Loop, {"start", "play", "step", "step"}, 2, false},
                          Case{M::None, {"start", "play", "step", "complete", "kill"}, 1, true},
                          Case{M::Hold, {"start", "play", "step", "complete", "kill"}, 1, true}}) {
        events.clear();
        Make(c.mode, 2.0);
        // Drops whatever the old pair's removal and the new pair's first frame recorded, so that
        // each case counts from Play.
        events.clear();
        player->Play();
        // Forty frames cover two and a half passes. Loop wraps twice and goes on; the other two
        // end after the first pass, and the frames after that show that the end is reported once.
        Frames(40, kFrame); // 5 s
        EXPECT_EQ(events, c.events) << static_cast<int>(c.mode);
        EXPECT_EQ(player->CompletedLoops(), c.loops) << static_cast<int>(c.mode);
        EXPECT_EQ(player->IsStopped(), c.stopped) << static_cast<int>(c.mode);
    }
}

TEST_F(ControllerTest, AHoldTimelineEndsInTheFrameItsTimeReachesTheDurationAndShowsItsLastFrame) {
    player->Play();
    Frames(15, kFrame); // 1.875 s
    EXPECT_TRUE(events.size() == 2u);
    Frame(kFrame); // reaches 2.0 during this frame's update
    EXPECT_EQ(events, (Events{"start", "play", "step", "complete", "kill"}));
    EXPECT_EQ(director->state(), engine::PlayState::Playing) << "the director keeps showing the last frame";
    EXPECT_DOUBLE_EQ(director->time(), 2.0);
    // The director still reports Playing at 2.0 in these frames, so the controller must not take
    // that for another end.
    Frames(4, kFrame);
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(ControllerTest, AWrapIsCountedInTheFrameItHappensAndAtMostOncePerFrame) {
    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    player->Play();
    Frames(15, kFrame); // 1.875 s
    EXPECT_EQ(player->CompletedLoops(), 0);
    Frame(kFrame); // wraps to 0 within the frame
    EXPECT_EQ(player->CompletedLoops(), 1);
    Frames(12, kFrame); // 1.5 s into the second pass
    player->SetTimeScale(40.0f); // 5 s in one frame: 6.5 s, three wraps, seen as one
    Frame(kFrame);
    // 6.5 s less three passes of 2 s leaves 0.5. The count rises by one only, so at high time
    // scales it cannot be used to work out the total time played.
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    EXPECT_EQ(player->CompletedLoops(), 2) << "one loop per frame at most";
}

TEST_F(ControllerTest, WritingTheTime) {
    struct Case {
        DirectorWrapMode mode;
        double written, time;
        int loops;
    };
    // In loop mode whole passes go into the count and the rest into the time: 5.5 is 2 passes and
    // 1.5 s. Negative times are cut toward zero, so -2.5 gives -1 and -0.5, not -2 and 1.5. The
    // other modes limit the time to 0 and the duration, and NaN becomes 0 in the modes tried.
    for (const Case& c : {Case{M::Loop, 5.5, 1.5, 2}, Case{M::Hold, 5.5, 2.0, 0}, Case{M::Hold, -1.0, 0.0, 0},
                          Case{M::None, NAN, 0.0, 0}, Case{M::Loop, -2.5, -0.5, -1}, Case{M::Loop, NAN, 0.0, 0},
                          Case{M::Loop, 1e300, 0.0, 0}}) {
        director->SetExtrapolationMode(c.mode);
        player->SetTime(c.written);
        // The number of passes in 1e300 s is far beyond an int, so only a finite time is asked
        // for; the expected values in that row are not compared.
        if (c.written != 1e300) {
            EXPECT_DOUBLE_EQ(player->time(), c.time) << c.written;
            // Outside wrap mode loop the count is left as it was.
            if (c.mode == M::Loop) {
                EXPECT_EQ(player->CompletedLoops(), c.loops) << c.written;
            }
        } else {
            EXPECT_TRUE(std::isfinite(player->time())) << "a huge time stays a time";
        }
    }
    // Half of the 2 s timeline, so time 1.0.
    player->SetNormalizedTime(0.5);
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
    EXPECT_DOUBLE_EQ(player->normalizedTime(), 0.5);
}

TEST_F(ControllerTest, WritingTheTimeWhileStoppedPausesWithoutEventsAndPlayThenOnlyPlays) {
    player->SetTime(1.0);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_TRUE(events.empty());
    // Writing the time has already taken the controller out of Stopped, and only a Play from
    // Stopped sends start.
    player->Play();
    EXPECT_EQ(events, (Events{"play"}));
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
}

TEST_F(ControllerTest, TimeScaleAndInitialTime) {
    // A negative scale is raised to 0, so playback can stand still but not run backwards.
    player->SetTimeScale(-2.0f);
    EXPECT_EQ(player->timeScale(), 0.0f);
    player->SetTimeScale(2.0f);
    player->SetInitialTime(0.5f);
    EXPECT_DOUBLE_EQ(director->initialTime(), 0.5);
    player->Play();
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    // The scale reaches the director as the speed of the root of its graph.
    EXPECT_DOUBLE_EQ(director->playableGraph()->GetRootPlayable(0)->GetSpeed(), 2.0);
    // Two frames at double speed add 2 * 0.125 * 2 = 0.5 to the initial 0.5.
    Frames(2, kFrame);
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
    player->SetInitialTime(-3.0f);
    EXPECT_EQ(player->initialTime(), 0.0f);
}

// Values read from a file need the same treatment as values set in code: -2 is raised to 0, and
// the initial time is passed on to the director. Writing the fields directly would skip both.
TEST_F(ControllerTest, AuthoredValuesGoThroughTheirSetters) {
    const auto fields = nlohmann::json::parse(R"({"_initialTime": 0.75, "_timeScale": -2})");
    JsonFieldReader reader(fields, "HitStop.json");
    player->VisitFields(reader);
    EXPECT_EQ(player->timeScale(), 0.0f);
    EXPECT_DOUBLE_EQ(director->initialTime(), 0.75);
}

TEST_F(ControllerTest, StartingBesideAPlayingDirectorPlaysAndTheStreamsCompleteAtDestruction) {
    auto* object = SceneObject::Create("Playing");
    object->SetActive(false);
    auto* playing = object->AddComponent<PlayableDirector>();
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->duration = 1.0;
    playing->SetPlayableAsset(timeline);
    // The director starts by itself when the object becomes active, before the controller's first
    // frame. The controller has to find it playing and report start and play, although nobody
    // called Play on the controller.
    playing->SetPlayOnAwake(true);
    auto* controller = object->AddComponent<PlayableDirectorPlayer>();
    controller->SetDirector(playing);
    object->SetActive(true);
    Events seen;
    int completed = 0;
    auto note = [&](const char* name) { return [&seen, name](const Unit&) { seen.push_back(name); }; };
    auto done = [&] { ++completed; };
    // Subscribed before the frame below, in which the controller sends both events; handlers added
    // later would miss them.
    controller->OnStartAsObservable().Subscribe(note("start"), {}, done);
    controller->OnPlayAsObservable().Subscribe(note("play"), {}, done);
    controller->OnPauseAsObservable().Subscribe(note("pause"), {}, done);
    controller->OnStepCompleteAsObservable().Subscribe(note("step"), {}, done);
    controller->OnCompleteAsObservable().Subscribe(note("complete"), {}, done);
    controller->OnKillAsObservable().Subscribe(note("kill"), {}, done);
    Frame(kFrame);
    EXPECT_TRUE(controller->IsPlaying());
    EXPECT_EQ(seen, (Events{"start", "play"}));
    Object::Destroy(object);
    Frame(kFrame);
    // One completion for each of the six streams, so a subscriber learns that no more events will
    // come.
    EXPECT_EQ(completed, 6);
    Frames(2, kFrame);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the completion check ends quietly with its component";
}

TEST_F(ControllerTest, ATimelineOfNoLengthNeitherFailsNorLeavesTheTable) {
    for (DirectorWrapMode mode : {M::Loop, M::Hold, M::None}) {
        Make(mode, 0.0);
        events.clear();
        // Dividing by a length of 0 would give NaN, which equals nothing and would fail here.
        EXPECT_EQ(player->normalizedTime(), 0.0);
        player->SetTime(3.0);
        // The time has nowhere to go but 0, yet writing it still moves the controller from Stopped
        // to Paused. That is why the events below begin with play and not start.
        EXPECT_EQ(player->time(), 0.0);
        EXPECT_TRUE(player->IsPaused());
        player->Play();
        Frames(3, kFrame);
        // Only the modes with an end finish here. In loop mode the controller keeps playing, and
        // three frames on a timeline without length count no step.
        if (mode == M::Loop) {
            EXPECT_TRUE(player->IsPlaying());
            EXPECT_EQ(events, (Events{"play"}));
        } else {
            EXPECT_TRUE(player->IsStopped()) << static_cast<int>(mode);
            EXPECT_EQ(events, (Events{"play", "step", "complete", "kill"})) << static_cast<int>(mode);
        }
    }
}

TEST_F(ControllerTest, ADirectorThatOutlivesItsControllerStopsWithoutReachingIt) {
    player->Play();
    Frame(kFrame);
    auto* other = SceneObject::Create("Other")->AddComponent<PlayableDirectorPlayer>();
    (void)other;
    // Destroys the component alone; its object and the director on it live on.
    Object::Destroy(player);
    Frame(kFrame);
    events.clear();
    director->Stop(); // the stop notification finds no controller
    EXPECT_TRUE(events.empty());
    // The controller must have taken its handler off the director, otherwise the stop above would
    // have called into a destroyed component.
    EXPECT_EQ(director->stopped().count(), 0u);
}

// --- PlayAsyncTask ----------------------------------------------------------------------------

TEST_F(ControllerTest, PlayAsyncTaskEndsAtANaturalEndAtCompleteAndAtKill) {
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    // The cases share one controller. Each way of ending leaves it stopped, so the next task
    // starts from the beginning. The natural end has 21 frames, 2.625 s, for a 2 s timeline.
    for (const Case& c : {Case{"natural end", [this] { Frames(20, kFrame); }}, Case{"Complete", [this] { player->Complete(); }},
                          Case{"Kill", [this] { player->Kill(false); }}}) {
        auto task = PlayableDirectorPlayerExtensions::PlayAsyncTask(*player, {});
        EXPECT_TRUE(player->IsPlaying()) << c.how;
        Frame(kFrame);
        EXPECT_FALSE(task.IsCompleted()) << c.how;
        c.end();
        EXPECT_TRUE(task.IsCompleted()) << c.how;
        // Being killed counts as a normal end for the waiting caller, who cannot tell it from a
        // natural one by the task alone.
        EXPECT_FALSE(task.IsCanceled()) << c.how;
    }
}

TEST_F(ControllerTest, PlayAsyncTaskWithATokenCancelledBeforeDuringAndAfter) {
    {   // before: starts, is killed at once, ends as cancelled
        auto task = PlayableDirectorPlayerExtensions::PlayAsyncTask(*player, CancellationToken::Canceled());
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_EQ(events, (Events{"start", "play", "kill"}));
        EXPECT_TRUE(player->IsStopped());
    }
    {   // during: killed without completion, ends normally
        // The previous playback was killed, so this one starts anew and sends start again.
        events.clear();
        CancellationTokenSource source;
        auto task = PlayableDirectorPlayerExtensions::PlayAsyncTask(*player, source.Token());
        Frames(4, kFrame);
        source.Cancel();
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsCanceled());
        EXPECT_EQ(events, (Events{"start", "play", "kill"}));
        // Four frames were played, and a kill without completion keeps the time at 0.5 instead of
        // moving it to the end.
        EXPECT_DOUBLE_EQ(player->time(), 0.5);
    }
    {   // after: the task has ended; the kill stays registered and stops the next playback
        events.clear();
        CancellationTokenSource source;
        auto task = PlayableDirectorPlayerExtensions::PlayAsyncTask(*player, source.Token());
        player->Complete();
        ASSERT_TRUE(task.IsCompleted());
        player->Play();
        // Leaves only what the cancellation itself causes in this second playback.
        events.clear();
        source.Cancel();
        EXPECT_EQ(events, (Events{"kill"}));
    }
}

TEST_F(ControllerTest, ALateCancellationAfterTheControllerIsGoneReachesNothing) {
    CancellationTokenSource source;
    auto task = PlayableDirectorPlayerExtensions::PlayAsyncTask(*player, source.Token());
    player->Kill(false);
    Object::Destroy(&player->sceneObject());
    // The controller is freed in this frame while the token source still lives, along with what
    // was registered on it.
    Frame(kFrame);
    EXPECT_NO_THROW(source.Cancel()); // under ASan: no use of the freed controller
}

TEST_F(ControllerTest, PlayAsyncEmitsOnceWhenThePlayEndsAndDisposingKillsIt) {
    int values = 0, completions = 0;
    // The returned subscription is not kept. Dropping it must not count as disposing, or the
    // playback would be killed at once.
    PlayableDirectorPlayerExtensions::PlayAsync(*player).Subscribe([&](const Unit&) { ++values; }, {},
                                                                    [&] { ++completions; });
    EXPECT_TRUE(player->IsPlaying());
    Frames(20, kFrame);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(completions, 1);

    events.clear();
    auto subscription = PlayableDirectorPlayerExtensions::PlayAsync(*player).Subscribe([&](const Unit&) { ++values; });
    Frame(kFrame);
    subscription.Dispose();
    // Disposing acts within the call: no frame is needed before the controller is stopped, and no
    // complete event is sent.
    EXPECT_TRUE(player->IsStopped());
    EXPECT_EQ(events, (Events{"start", "play", "kill"}));
}

} // namespace
