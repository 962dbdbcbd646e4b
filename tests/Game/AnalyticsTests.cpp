/*
 * Checks which analytics events the game sends, with which parameters, and how the play timer
 * measures a level. The fixture starts a real AnalyticsManager over a recording module, so an
 * event travels from Analytics through the manager into the `events` vector, where the tests read
 * it. Simulated frames of a chosen length stand for elapsed time, which makes the expected seconds
 * exact sums of those lengths. The service classes keep state beyond a single test, so the fixture
 * resets them both before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Time.h"
#include "Game/Analytics.h"
#include "Game/AnalyticsParameterExtensions.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Analytics/DummyAnalyticsModule.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Managers/Framework/MultiModuleManagerBase.h"
#include "Support/RuntimeFixture.h"
#include "Managers/Config/ConfigAssetTesting.h"
#include "Managers/Consent/GDPRConsentManagerTesting.h"
#include "Managers/Consent/GDPRConsentModuleRegistryTesting.h"
#include "Managers/Framework/ManagerBaseTesting.h"
#include "Managers/Framework/ManagerModuleCacheTesting.h"
#include "Managers/Framework/ManagersBehaviourTesting.h"

using namespace Vortane;
using Torvask::AnalyticsParameter;

namespace {

struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// The analytics back end of these tests: keeps every event with parameters.
class RecordingModule final : public Torvask::DummyAnalyticsModule {
public:
    // Static because Initialize receives the module as a type, not as an object, which leaves no
    // instance to hand the vector to. It must be set before an event arrives, since LogEvent does
    // not check it for null.
    static inline std::vector<Event>* events = nullptr;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events->push_back({name, parameters});
    }
};

// Runs on both sides of a test: before it, so that nothing left by earlier code leaks in, and
// after it, so that no manager or config outlives the fixture.
void ForgetServiceKit() {
    Torvask::ManagerBaseTesting::Reset<Torvask::AnalyticsManager>();
    Torvask::ManagersBehaviourTesting::Reset();
    Torvask::ManagerModuleCacheTesting::Reset();
    Torvask::GDPRConsentManagerTesting::Reset();
    Torvask::GDPRConsentModuleRegistryTesting::Reset();
    Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>();
}

// The analytics manager started over the recording module, with consent handling off, so that
// every event reaches the module at once.
class AnalyticsTest : public testing_support::RuntimeTest {
protected:
    // The order matters: the reset comes first because it also resets AppConfig and would discard
    // the config installed here. The event sink and the config are in place before the manager
    // starts, and Analytics comes last because it needs the manager and throws on null.
    AnalyticsTest() {
        ForgetServiceKit();
        RecordingModule::events = &events;
        auto config = std::make_shared<Torvask::AppConfig>();
        config->PrivacySetting.GDPREnabled = false;
        Torvask::ConfigAssetTesting::Reset<Torvask::AppConfig>(config);
        Torvask::GDPRConsentManager::Initialize();
        manager = Torvask::MultiModuleManagerBase<Torvask::AnalyticsManager, Torvask::AnalyticsModule>::Initialize<RecordingModule>();
        analytics = std::make_unique<Analytics>(manager);
    }
    ~AnalyticsTest() override {
        // Analytics goes first, while the manager it was built on still exists. The sink is
        // cleared because it points into this fixture, whose vector is about to be destroyed.
        analytics.reset();
        RecordingModule::events = nullptr;
        ForgetServiceKit();
    }

    // The index counts from zero, whereas events carry the number counted from one: Level(2) is
    // reported as "3".
    static std::shared_ptr<const LevelVO> Level(std::int32_t index) {
        return std::make_shared<const LevelVO>(std::make_shared<const LevelMasterVO>(), index);
    }
    // The text of parameter `name` of `event`, or "?" when it is missing or not a text.
    static std::string Text(const Event& event, const char* name) {
        // Type is tested before std::get, which throws when the variant holds another alternative.
        // A null text also comes back as "?".
        for (const auto& p : event.parameters)
            if (p.Name == name && p.Type == AnalyticsParameter::ValueType::String)
                return std::get<std::optional<std::string>>(p.Value).value_or("?");
        return "?";
    }
    // The seconds of parameter "time" of `event`, or -1 when it is missing or not a double.
    static double Time(const Event& event) {
        for (const auto& p : event.parameters)
            if (p.Name == "time" && p.Type == AnalyticsParameter::ValueType::Double) return std::get<double>(p.Value);
        return -1.0;
    }

    std::vector<Event> events;
    Torvask::AnalyticsManager* manager = nullptr;
    std::unique_ptr<Analytics> analytics;
};

} // namespace

TEST_F(AnalyticsTest, TheFiveLevelEventsCarryTheLevelNumberAsTextAndTheTimeInSeconds) {
    Frames(3, 0.25f); // time since the scene was loaded: 0.75 s
    analytics->LogLoadedLevel(Level(0));
    analytics->LogStartLevel(Level(2));
    // Eight frames of 0.25 s make the 2.0 s expected for level_failed; the four after the restart
    // make 1.0 s for level_end.
    Frames(8, 0.25f);
    analytics->LogFailedLevel();
    analytics->LogStartLevel(Level(2));
    Frames(4, 0.25f);
    analytics->LogAchieveLevel();
    analytics->LogUnloadedLevel(Level(2));

    struct Expected {
        const char* name;
        const char* level;
        double time; // -1: no "time"
    };
    // Failing and finishing report the time since the level start, but unloading reports the time
    // since the scene was loaded: 0.75 s before the first start plus 3.0 s of play. Loading and
    // starting carry no time.
    const Expected expected[] = {
        {"level_loaded", "1", -1},  {"level_start", "3", -1}, {"level_failed", "3", 2.0},
        {"level_start", "3", -1},   {"level_end", "3", 1.0},  {"level_unloaded", "3", 0.75 + 3.0},
    };
    // A fatal check, because the loop indexes `expected` by the number of events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(events[i].name, expected[i].name);
        ASSERT_FALSE(events[i].parameters.empty());
        EXPECT_EQ(events[i].parameters[0].Name, "level") << "\"level\" comes first";
        EXPECT_EQ(Text(events[i], "level"), expected[i].level);
        // The exact count also catches an unexpected extra parameter.
        EXPECT_EQ(events[i].parameters.size(), expected[i].time < 0 ? 1u : 2u);
        if (expected[i].time >= 0) {
            EXPECT_NEAR(Time(events[i]), expected[i].time, 1e-5);
        }
    }
}

TEST_F(AnalyticsTest, ThePlayTimerCountsRealFrameTimeAndSkipsFramesOfOneSecondOrMore) {
    analytics->LogStartLevel(Level(0));
    Frames(10, 0.5f);
    Frame(1.0f);   // exactly one second: not counted
    Frame(30.0f);  // the app in the background
    engine::Time::SetTimeScale(0.0f);
    Frames(5, 0.5f); // counted: real time, whatever the time scale
    engine::Time::SetTimeScale(1.0f);
    Frames(10, 0.1f);
    Frame(0.999f);
    analytics->LogFailedLevel();
    ASSERT_EQ(events.size(), 2u);
    // Ten frames of 0.5 s, five more at time scale 0, ten of 0.1 s and one of 0.999 s add up to
    // 9.499 s. The frames of 1 s and 30 s are left out whole, not cut down to a limit.
    EXPECT_NEAR(Time(events[1]), 5.0 + 2.5 + 1.0 + 0.999, 1e-5);

    // No level is running during these 2.5 s, so they must not show up in the next level's time.
    Frames(5, 0.5f);
    analytics->LogStartLevel(Level(1));
    Frames(4, 0.5f);
    analytics->LogStartLevel(Level(1)); // a reload without an end starts over
    Frames(3, 0.5f);
    analytics->LogAchieveLevel();
    ASSERT_EQ(events.size(), 5u);
    // The three frames after the second start give 1.5 s; the 2.0 s before it are dropped.
    EXPECT_NEAR(Time(events[4]), 1.5, 1e-6) << "one timer only, counting from the second start";
}

TEST_F(AnalyticsTest, NoLevelEndWithoutACurrentLevel) {
    analytics->LogFailedLevel();
    analytics->LogAchieveLevel();
    EXPECT_TRUE(events.empty());

    analytics->LogStartLevel(Level(4));
    Frames(2, 0.5f);
    analytics->LogAchieveLevel();
    analytics->LogFailedLevel(); // a fall reported after the goal
    Frames(2, 0.5f);
    // Only the start and the first ending were sent: finishing a level clears it, so the later
    // failure finds no current level and is ignored.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "level_end");

    analytics->LogStartLevel(Level(4));
    // No frame passes between start and failure, so anything other than 0 would be time carried
    // over from the level before.
    analytics->LogFailedLevel();
    EXPECT_NEAR(Time(events.back()), 0.0, 1e-9) << "the timer starts over from 0, not from the last level";

    EXPECT_THROW(analytics->LogStartLevel(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(analytics->LogLoadedLevel(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(Analytics(nullptr), engine::ArgumentNullException);
}

TEST_F(AnalyticsTest, ParametersHaveAOneLineTextForm) {
    struct Case {
        std::vector<AnalyticsParameter> parameters;
        const char* text;
    };
    // Despite the name ToJson, texts are written without quotes. An empty list still gives braces,
    // and a null text leaves nothing after its colon.
    const Case cases[] = {
        {{AnalyticsParameter("level", std::string("3"))}, "{level: 3}"},
        {{AnalyticsParameter("level", std::string("3")), AnalyticsParameter("time", 12.5)}, "{level: 3, time: 12.5}"},
        {{}, "{}"},
        {{AnalyticsParameter("count", std::int32_t{7}), AnalyticsParameter("big", std::int64_t{1} << 40),
          AnalyticsParameter("none", static_cast<const char*>(nullptr))},
         "{count: 7, big: 1099511627776, none: }"},
    };
    for (const auto& c : cases) EXPECT_EQ(AnalyticsParameterExtensions::ToJson(c.parameters), c.text);

    // Log takes the list by address, so it needs a named vector; when the list is left out, as for
    // "ping", only the event name is expected.
    const std::vector<AnalyticsParameter> one{AnalyticsParameter("level", std::string("3"))};
    Analytics::Log("level_start", &one);
    Analytics::Log("ping");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LogEvent: level_start, {level: 3}"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LogEvent: ping"));
}
