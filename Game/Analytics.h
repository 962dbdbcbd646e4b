#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Reactive/Disposable.h"
#include "Game/LevelVO.h"
#include "Managers/Ads/AdType.h"
#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Analytics/AnalyticsParameter.h"
#include "Managers/Purchases/IAPMetadata.h"

namespace Vortane {

/// The game's front to the analytics manager: five level events ("level_loaded",
/// "level_unloaded", "level_start", "level_failed", "level_end") whose "level" parameter is the
/// level number as text and whose "time" is seconds as a double, and the play timer of the current
/// level. One object for the whole run; its timer adds the real frame time of every frame shorter
/// than one second, in the regular update, from LogStartLevel until the level fails or is cleared.
/// Game thread.
class Analytics {
public:
    /// A front to `manager` (non-null; throws engine::ArgumentNullException("manager")).
    explicit Analytics(Torvask::AnalyticsManager* manager);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    /// "level_loaded" with the level of the scene just loaded (non-null).
    void LogLoadedLevel(const std::shared_ptr<const LevelVO>& level);
    /// "level_unloaded" with the level (non-null) and the seconds since the scene was loaded.
    void LogUnloadedLevel(const std::shared_ptr<const LevelVO>& level);
    /// "level_start" with `level` (non-null), which becomes the current level; its play time starts over from 0.
    void LogStartLevel(const std::shared_ptr<const LevelVO>& level);
    /// "level_failed" with the current level and its play time, which then ends; nothing without a current level.
    void LogFailedLevel();
    /// "level_end" with the current level and its play time, which then ends; nothing without a current level.
    void LogAchieveLevel();

    /// Forwarded to the analytics manager unchanged.
    void LogEvent(const std::string& name) { _manager->LogEvent(name); }
    void LogEvent(const std::string& name, std::vector<Torvask::AnalyticsParameter> parameters) {
        _manager->LogEvent(name, std::move(parameters));
    }
    void LogAdImpression(Torvask::AdType adType) { _manager->LogAdImpression(adType); }
    void LogAdClick(Torvask::AdType adType) { _manager->LogAdClick(adType); }
    void LogPurchase(Torvask::IAPMetadata iapMetadata) { _manager->LogPurchase(std::move(iapMetadata)); }
    void SetUserProperty(const std::string& name, const std::string& property) { _manager->SetUserProperty(name, property); }
    void SetUserId(const std::string& userId) { _manager->SetUserId(userId); }
    void SetInstallSource(const std::string& installSource) { _manager->SetInstallSource(installSource); }
    /// Forwarded to the manager's forms that reach only the modules whose class is exactly T.
    template <class T>
    void LogEvent(const std::string& name) { _manager->LogEvent<T>(name); }
    template <class T>
    void LogEvent(const std::string& name, std::vector<Torvask::AnalyticsParameter> parameters) {
        _manager->LogEvent<T>(name, std::move(parameters));
    }
    template <class T>
    void SetUserId(const std::string& userId) { _manager->SetUserId<T>(userId); }
    template <class T>
    void SetUserProperty(const std::string& name, const std::string& property) { _manager->SetUserProperty<T>(name, property); }

    /// Development builds: writes "LogEvent: <name>" (and ", " with the parameters' text form when
    /// `parameters` is given) to the log. Release builds write nothing.
    static void Log(const std::string& name, const std::vector<Torvask::AnalyticsParameter>* parameters = nullptr);

private:
    void EndLevel(const char* event);

    Torvask::AnalyticsManager* _manager;
    std::shared_ptr<const LevelVO> _currentLevel;
    double _elapsedTime = 0.0;
    engine::Disposable _timerSubscription;
};

} // namespace Vortane
