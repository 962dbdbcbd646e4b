#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Managers/Ads/AdType.h"
#include "Managers/Analytics/AnalyticsModule.h"
#include "Managers/Analytics/AnalyticsParameter.h"
#include "Managers/Purchases/IAPMetadata.h"
#include "Managers/Framework/MultiModuleManagerBase.h"

namespace Torvask {

/// The kit's analytics facade over an ordered list of analytics modules. Every call is delivered
/// to the modules at once once the consent callback has run (whatever the decision: each module's
/// privacy status governs what it does), and waits until then in a queue of at most 100 calls,
/// the oldest dropped first. On a first launch it sets the user properties "install_version" and
/// "install_time". Callable from any thread; the level calls from the game thread only.
class AnalyticsManager : public MultiModuleManagerBase<AnalyticsManager, AnalyticsModule> {
public:
    /// The preference that marks the installation as seen (the version it was first started with).
    static constexpr const char* InstallVersionKey = "torvaskkit_install_version";
    /// The preference that keeps the first launch's "install_time" until both install properties
    /// have reached the modules, so that a later start resends that value, not its own hour.
    static constexpr const char* InstallTimeKey = "torvaskkit_install_time";
    /// Calls kept while consent is unknown.
    static constexpr std::size_t MaxWaitingCalls = 100;

    AnalyticsManager() = default;

    /// Logs the event `name` on every module.
    void LogEvent(const std::string& name);
    /// Logs the event `name` with `parameters` on every module.
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
    /// Logs the event `name` on the modules whose class is exactly T.
    template <class T>
    void LogEvent(const std::string& name) { logEvent(name, std::type_index(typeid(T))); }
    /// Logs the event `name` with `parameters` on the modules whose class is exactly T.
    template <class T>
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
        logEvent(name, std::move(parameters), std::type_index(typeid(T)));
    }
    /// A level started; remembered for LogAchieveLevel. Game thread.
    void LogStartLevel(const std::string& level);
    /// A level was cleared: sends the seconds since LogStartLevel of the same level (0 otherwise),
    /// measured now even when the call waits, and forgets the start. Game thread.
    void LogAchieveLevel(const std::string& level);
    /// An ad of `adType` was shown.
    void LogAdImpression(AdType adType);
    /// An ad of `adType` was clicked.
    void LogAdClick(AdType adType);
    /// A purchase succeeded.
    void LogPurchase(IAPMetadata iapMetadata);
    /// Sets the user property `name` on every module.
    void SetUserProperty(const std::string& name, const std::string& property);
    /// Sets the user property `name` on the modules whose class is exactly T.
    template <class T>
    void SetUserProperty(const std::string& name, const std::string& property) {
        setUserProperty(name, property, std::type_index(typeid(T)));
    }
    /// Sets the user id on every module.
    void SetUserId(const std::string& userId);
    /// Sets the user id on the modules whose class is exactly T.
    template <class T>
    void SetUserId(const std::string& userId) { setUserId(userId, std::type_index(typeid(T))); }
    /// Sets the network the install is attributed to, on every module.
    void SetInstallSource(const std::string& installSource);

protected:
    /// Starts the modules and the manager, then registers the consent callback.
    void init() override;
    /// The first-launch road: queues the two install user properties when the marker is empty.
    void OnInitialize() override;

private:
    /// One captured call: the operation for one module, the modules it is for, and what runs once
    /// it has reached them all.
    struct DeferredCall {
        const char* operation;
        std::function<void(AnalyticsModule&)> call;
        std::optional<std::type_index> filter;
        std::function<void()> onDelivered;
    };

    void logEvent(const std::string& name, std::optional<std::type_index> type);
    void logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters, std::optional<std::type_index> type);
    void setUserProperty(const std::string& name, const std::string& property, std::optional<std::type_index> type);
    void setUserId(const std::string& userId, std::optional<std::type_index> type);

    /// Runs `call` now when consent is known, else queues it.
    void Dispatch(DeferredCall call);
    /// Queues `call`, dropping the oldest when the queue is full. Holds _lock.
    void addWaitingActionList(DeferredCall call);
    /// Makes `call` on each module it is for, in list order.
    void Run(const DeferredCall& call);
    /// The consent callback: privacy status to every module, then the queued calls, in order.
    void OnConsented(bool status);

    std::recursive_mutex _lock; // guards _contented and _waitingActionList
    bool _contented = false;
    std::deque<DeferredCall> _waitingActionList;
    std::string _currentLevel; // game thread
    std::int64_t _startTime = 0; // UTC ticks of 100 ns; game thread
};

} // namespace Torvask
