/*
 * Drives the combo counter with kill signals and stepped frames, and checks its count, the values
 * it publishes and when it falls back to zero. One fixture records published values in a vector,
 * so a test can compare the whole sequence and not just the latest count. Waiting is measured on
 * the game clock, which one test stops to show that the countdown follows it. The conversion from
 * seconds to milliseconds is tested alone, then an oversized duration is run through the
 * component.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "LevelSceneFixture.h"

using Vortane::KillEnemySignal;
using Vortane::Scenes::Game::ComboCounter;

namespace {

class ComboCounterTest : public level_scene::LevelScene {
protected:
    ComboCounterTest() : LevelScene({{"comboDuration", 2.5}, {"startComboCount", 5}}) {
        counter = Add<ComboCounter>("ComboCounter");
        counter->Count().AsObservable().Subscribe([this](const std::int32_t& v) { seen.push_back(v); });
        seen.clear(); // the current value a new subscriber gets first
    }
    void Kill() { bus->Fire(KillEnemySignal{}); }
    /// Steps whole frames until `seconds` of game time have passed since the fixture began.
    void FramesTo(float seconds) {
        while (engine::Time::time() + kDt / 2 < seconds) Frame(kDt);
    }

    ComboCounter* counter = nullptr;
    std::vector<std::int32_t> seen;
};

} // namespace

TEST_F(ComboCounterTest, KillsOneSecondApartCountUpAndTheCountDropsComboDurationAfterTheLast) {
    const float t0 = engine::Time::time();
    Kill();
    FramesTo(t0 + 1.0f);
    Kill();
    FramesTo(t0 + 2.0f);
    Kill();
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3}));
    const float reset = SecondsUntil([&] { return counter->count() == 0; });
    // 2.5 s after the last kill, on the first frame at or after it.
    EXPECT_GE(reset, 2.5f - 1e-3f);
    EXPECT_LT(reset, 2.5f + kDt + 1e-3f);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 0}));
    // These frames last 5 s, two full combo durations, long enough for a countdown begun at the
    // reset to run out.
    Frames(300);
    EXPECT_EQ(seen.size(), 4u) << "the reset starts no countdown of its own";
}

TEST_F(ComboCounterTest, TheCountdownRunsOnGameTimeSoATimeScaleOfZeroHoldsTheCount) {
    Kill();
    Kill();
    engine::Time::SetTimeScale(0.0f);
    Frames(600); // ten seconds of real frames
    EXPECT_EQ(counter->count(), 2);
    engine::Time::SetTimeScale(1.0f);
    // The stopped frames must have used up none of the 2.5 s; a countdown on real time would have
    // ended during them.
    EXPECT_GT(SecondsUntil([&] { return counter->count() == 0; }), 2.0f);
}

TEST_F(ComboCounterTest, TwoKillsInOneFrameAddTwoAndLeaveOneCountdown) {
    Kill();
    Kill();
    EXPECT_EQ(counter->count(), 2);
    const float reset = SecondsUntil([&] { return counter->count() == 0; });
    EXPECT_NEAR(reset, 2.5f, kDt + 1e-3f);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 0}));
}

TEST_F(ComboCounterTest, SettingTheCountByHandRestartsTheCountdownAndTheSameValueChangesNothing) {
    Kill();
    Frames(90); // 1.5 s
    counter->setCount(7);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 7}));
    Frames(90); // 3 s after the kill, 1.5 s after the assignment
    EXPECT_EQ(counter->count(), 7) << "the kill's countdown was dropped";
    counter->setCount(7);
    EXPECT_EQ(seen.size(), 2u) << "the same value notifies nobody";
    const float reset = SecondsUntil([&] { return counter->count() == 0; });
    // 1.5 s of the 2.5 s had passed since the first assignment of 7, so 1 s is left. A restart by
    // the second assignment would make this 2.5 s.
    EXPECT_NEAR(reset, 1.0f, kDt + 1e-3f) << "assigning the same value did not restart the countdown";
}

TEST(ComboCountdown, TheDurationIsTakenToTheMillisecondAndOneTooLargeForATimeSpanNeverResets) {
    struct Case {
        float seconds;
        std::optional<std::int64_t> ms;
    };
    // Fractions go to the nearest millisecond: 0.4 ms becomes 0 and 1.6 ms becomes 2, where
    // truncation would give 1. An empty optional stands for a duration that never resets the
    // count.
    const std::vector<Case> cases{
        {2.5f, 2500},
        {0.0f, 0},
        {0.0004f, 0},
        {0.0016f, 2},
        {1.0e9f, 1000000000000},
        {1.0e17f, std::nullopt}, // 1e20 ms: beyond a 64-bit count of milliseconds
        {std::numeric_limits<float>::max(), std::nullopt},
        {std::numeric_limits<float>::infinity(), std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ComboCounter::CountdownMilliseconds(c.seconds), c.ms);
    }
}

namespace {
class HugeComboDuration : public level_scene::LevelScene {
protected:
    // 1e30 s still fits a float, but as 1e33 ms it is far beyond a 64-bit integer.
    HugeComboDuration() : LevelScene({{"comboDuration", 1.0e30}}) {}
};
} // namespace

TEST_F(HugeComboDuration, ACountdownTooLongForATimeSpanKeepsTheComboWithoutAnError) {
    auto* counter = Add<ComboCounter>();
    bus->Fire(KillEnemySignal{});
    Frames(300);
    EXPECT_EQ(counter->count(), 1);
    bus->Fire(KillEnemySignal{});
    EXPECT_EQ(counter->count(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
