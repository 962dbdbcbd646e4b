/*
 * Builds the level events, passes them to the manager and times the current level. LogStartLevel
 * sets that level and starts a frame subscription adding to _elapsedTime; LogFailedLevel and
 * LogAchieveLevel share EndLevel, which reports the total and clears the state. The loaded and
 * unloaded events leave level and timer alone.
 */
#include "Game/Analytics.h"

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Foundation/Log.h"
#include "Game/AnalyticsParameterExtensions.h"

namespace Vortane {
namespace {
Torvask::AnalyticsParameter LevelParameter(const LevelVO& level) {
    return Torvask::AnalyticsParameter("level", std::to_string(level.number()));
}

// Called while the parameters are built, so a null level throws before an event is sent.
const LevelVO& Required(const std::shared_ptr<const LevelVO>& level) {
    if (!level) throw engine::ArgumentNullException("level");
    return *level;
}
} // namespace

Analytics::Analytics(Torvask::AnalyticsManager* manager) : _manager(manager) {
    if (!manager) throw engine::ArgumentNullException("manager");
}

// The frame callback holds a bare `this`, so it must end with the object.
Analytics::~Analytics() { _timerSubscription.Dispose(); }

void Analytics::LogLoadedLevel(const std::shared_ptr<const LevelVO>& level) {
    LogEvent("level_loaded", {LevelParameter(Required(level))});
}

void Analytics::LogUnloadedLevel(const std::shared_ptr<const LevelVO>& level) {
    LogEvent("level_unloaded", {LevelParameter(Required(level)),
                                Torvask::AnalyticsParameter("time", static_cast<double>(engine::Time::timeSinceLevelLoad()))});
}

void Analytics::LogStartLevel(const std::shared_ptr<const LevelVO>& level) {
    // Goes first: a null level throws here, with the running level and its timer still untouched.
    LogEvent("level_start", {LevelParameter(Required(level))});
    _currentLevel = level;
    // Starting during a running level drops that level without an end event.
    _timerSubscription.Dispose();
    _elapsedTime = 0.0;
    _timerSubscription = engine::EveryUpdate().Subscribe([this](const long&) {
        const float dt = engine::Time::unscaledDeltaTime();
        // Frames of 0.25, 1.0 and 0.5 seconds add 0.75, since exactly 1.0 fails the test.
        if (dt < 1.0f) _elapsedTime += static_cast<double>(dt); // a pause or a long load adds nothing
    });
}

void Analytics::LogFailedLevel() { EndLevel("level_failed"); }

void Analytics::LogAchieveLevel() { EndLevel("level_end"); }

void Analytics::EndLevel(const char* event) {
    // An end clears the level, so a second one in a row sends nothing.
    if (!_currentLevel) return;
    LogEvent(event, {LevelParameter(*_currentLevel), Torvask::AnalyticsParameter("time", _elapsedTime)});
    _currentLevel.reset();
    _timerSubscription.Dispose();
    _elapsedTime = 0.0;
}

void Analytics::Log(const std::string& name, const std::vector<Torvask::AnalyticsParameter>* parameters) {
    if constexpr (!kDevelopmentLog) return;
    std::string line = "LogEvent: " + name;
    if (parameters) line += ", " + AnalyticsParameterExtensions::ToJson(*parameters);
    engine::Debug::Log(line);
}

} // namespace Vortane
