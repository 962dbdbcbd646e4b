/*
 * Checks awaiting a director's playback and observing its played, paused and stopped
 * notifications. The fixture's timeline lasts 1 s and the tests step frames of 0.25 s, so four
 * frames make one pass. A playback task ends in a frame that finds the director stopped, while the
 * streams deliver within the very call that causes the notification.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Core/Cancellation.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Foundation/PlayableDirectorExtensions.h"
#include "Foundation/TimelineExtensions.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using Vortane::PlayableDirectorExtensions;
using Vortane::TimelineExtensions;

namespace {

class DirectorStreams : public testing_support::RuntimeTest {
protected:
    DirectorStreams() {
        director = SceneObject::Create("Director")->AddComponent<PlayableDirector>();
        auto timeline = std::make_shared<TimelineAsset>();
        timeline->duration = 1.0;
        director->SetPlayableAsset(timeline);
    }
    PlayableDirector* director;
};

TEST_F(DirectorStreams, PlayAsyncEndsInTheFirstFrameThatSeesTheDirectorStopped) {
    director->SetExtrapolationMode(DirectorWrapMode::None);
    auto task = PlayableDirectorExtensions::PlayAsync(*director, {});
    EXPECT_EQ(director->state(), PlayState::Playing) << "played during the call";
    // Three frames reach 0.75 s, still short of the end, so the task must not be complete yet.
    Frames(3, 0.25f);
    EXPECT_FALSE(task.IsCompleted());
    Frame(0.25f); // reaches 1.0 and stops in this frame's update
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
}

TEST_F(DirectorStreams, PlayAsyncKeepsWaitingOnAHoldingOrLoopingDirectorUntilItIsStopped) {
    for (DirectorWrapMode mode : {DirectorWrapMode::Hold, DirectorWrapMode::Loop}) {
        director->SetExtrapolationMode(mode);
        auto task = PlayableDirectorExtensions::PlayAsync(*director, {});
        // Twelve frames are 3 s, three times the timeline's length, so neither holding at the end
        // nor wrapping ends the task.
        Frames(12, 0.25f);
        EXPECT_FALSE(task.IsCompleted());
        director->Stop();
        Frame(0.25f);
        EXPECT_TRUE(task.IsCompleted());
    }
}

TEST_F(DirectorStreams, CancellingPlayAsyncLeavesTheDirectorPlaying) {
    CancellationTokenSource source;
    auto task = PlayableDirectorExtensions::PlayAsync(*director, source.Token());
    Frame(0.25f);
    source.Cancel();
    // No frame runs after Cancel: the task ends within that call. The director is left alone, so a
    // caller who wants it stopped as well has to call Stop.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(director->state(), PlayState::Playing);
}

TEST_F(DirectorStreams, EachSubscriptionGetsEveryNotificationUntilItIsDisposed) {
    std::vector<PlayableDirector*> first, second, played, paused;
    auto a = TimelineExtensions::StoppedAsObservable(*director).Subscribe([&](PlayableDirector* d) { first.push_back(d); });
    auto b = TimelineExtensions::StoppedAsObservable(*director).Subscribe([&](PlayableDirector* d) { second.push_back(d); });
    auto c = TimelineExtensions::PlayedAsObservable(*director).Subscribe([&](PlayableDirector* d) { played.push_back(d); });
    auto e = TimelineExtensions::PausedAsObservable(*director).Subscribe([&](PlayableDirector* d) { paused.push_back(d); });
    director->Play();
    director->Pause();
    director->Stop();
    // Disposed between the two stops, so the first list holds one entry and the second two. The
    // one handler still counted on the stopped event at the end is the second subscription's.
    a.Dispose();
    director->Play();
    director->Stop();
    EXPECT_EQ(first, (std::vector<PlayableDirector*>{director}));
    EXPECT_EQ(second, (std::vector<PlayableDirector*>{director, director}));
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(paused, (std::vector<PlayableDirector*>{director}));
    EXPECT_EQ(director->stopped().count(), 1u) << "disposing removes the handler";
}

} // namespace
