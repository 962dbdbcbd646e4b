/*
 * Turns each analytics call into a closure that runs on the modules at once or waits in a bounded
 * queue until the consent callback has run. The logging and setter methods capture their arguments
 * by value and hand the closure to Dispatch, which picks the road by _contented; Run then applies
 * it to the modules that pass its type filter. OnConsented gives the modules their privacy status
 * first, then opens the gate and flushes the queue in order under the same lock that Dispatch
 * takes.
 */
#include "Managers/Analytics/AnalyticsManager.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/NativeUtils/NativeUtils.h"

namespace Torvask {
namespace {

/// The UTC clock in ticks of 100 ns.
std::int64_t UtcTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Only the difference of two readings is used, so the clock's epoch does not matter: readings
    // 1.5 s apart differ by 15,000,000 ticks.
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The UTC date and hour now, as "yyyyMMddHH".
std::string UtcDateAndHour() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's own struct, so threads do not share a static result. The text is
    // ten digits and a terminator, which fits the 16 bytes.
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H", &utc);
    return text;
}

} // namespace

void AnalyticsManager::init() {
    // OnConsented walks Modules(), so the modules are started before the callback is registered.
    // The callback captures this, so the manager has to outlive the registration.
    MultiModuleManagerBase<AnalyticsManager, AnalyticsModule>::init();
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) { OnConsented(status); });
}

void AnalyticsManager::OnInitialize() {
    if (!engine::PlayerPrefs::GetString(InstallVersionKey, "").empty()) return;
    const std::string version = NativeUtils::GetVersion();
    // The marker is stored only once both properties have reached every module: until then a
    // later start (after a quit before consent, or with the properties pushed out of a full
    // queue) sends them again, with the hour of the first launch.
    std::string installTime = engine::PlayerPrefs::GetString(InstallTimeKey, "");
    if (installTime.empty()) {
        installTime = UtcDateAndHour();
        engine::PlayerPrefs::SetString(InstallTimeKey, installTime);
        engine::PlayerPrefs::Save();
    }
    // Shared by the two calls below, because each is queued on its own and a full queue can drop
    // the first while keeping the second. The second then finds false and leaves the marker unset.
    auto versionDelivered = std::make_shared<bool>(false);
    Dispatch({"SetUserProperty", [version](AnalyticsModule& m) { m.SetUserProperty("install_version", version); },
              std::nullopt, [versionDelivered] { *versionDelivered = true; }});
    Dispatch({"SetUserProperty", [installTime](AnalyticsModule& m) { m.SetUserProperty("install_time", installTime); },
              std::nullopt, [versionDelivered, version] {
                  if (!*versionDelivered) return;
                  engine::PlayerPrefs::SetString(InstallVersionKey, version);
                  engine::PlayerPrefs::DeleteKey(InstallTimeKey);
                  engine::PlayerPrefs::Save();
              }});
}

void AnalyticsManager::Dispatch(DeferredCall call) {
    {
        // The test and the queueing share one lock; otherwise a call could join the queue just
        // after the flush had emptied it and stay there.
        std::lock_guard lock(_lock);
        if (!_contented) {
            addWaitingActionList(std::move(call));
            return;
        }
    }
    // Run outside the lock, so a slow module does not hold up other threads. Calls from several
    // threads can therefore be inside a module together.
    Run(call);
}

void AnalyticsManager::addWaitingActionList(DeferredCall call) {
    // With 100 calls waiting, the front one goes and the new one takes its place, so the size
    // stays 100. A dropped call's onDelivered never runs.
    if (_waitingActionList.size() >= MaxWaitingCalls) _waitingActionList.pop_front();
    _waitingActionList.push_back(std::move(call));
}

void AnalyticsManager::Run(const DeferredCall& call) {
    // The filter compares the exact dynamic type, so a module derived from the requested class is
    // passed over. If a module throws, the later modules and onDelivered are skipped; if no module
    // matches, onDelivered still runs.
    for (AnalyticsModule* module : Modules())
        if (!call.filter || std::type_index(typeid(*module)) == *call.filter) call.call(*module);
    if (call.onDelivered) call.onDelivered();
}

void AnalyticsManager::OnConsented(bool status) {
    // Done before _contented is set, so no module receives a call from Dispatch ahead of its first
    // privacy status.
    for (AnalyticsModule* module : Modules()) module->SetPrivacyStatus(status);
    std::lock_guard lock(_lock); // held until the queue is empty: later calls wait for the flush
    _contented = true;
    std::deque<DeferredCall> waiting;
    // The queue is detached before it is walked. The mutex is recursive, so a module that logs
    // from inside the flush re-enters Dispatch on this thread, finds _contented set and is served
    // at once, ahead of the calls still waiting here.
    waiting.swap(_waitingActionList);
    for (const DeferredCall& call : waiting) {
        // One failing call must not cost the calls queued behind it.
        try {
            Run(call);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("AnalyticsManager: a waiting ") + call.operation + " call failed and was skipped: " + e.what());
        } catch (...) {
            engine::Debug::LogError(std::string("AnalyticsManager: a waiting ") + call.operation + " call failed and was skipped.");
        }
    }
}

void AnalyticsManager::LogEvent(const std::string& name) { logEvent(name, std::nullopt); }

void AnalyticsManager::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    logEvent(name, std::move(parameters), std::nullopt);
}

void AnalyticsManager::logEvent(const std::string& name, std::optional<std::type_index> type) {
    // A null type means every module. The empty last field means nothing is to run after delivery.
    Dispatch({"LogEvent", [name](AnalyticsModule& m) { m.LogEvent(name); }, type, {}});
}

void AnalyticsManager::logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters,
                                std::optional<std::type_index> type) {
    Dispatch({"LogEvent", [name, parameters = std::move(parameters)](AnalyticsModule& m) { m.LogEvent(name, parameters); },
              type, {}});
}

void AnalyticsManager::LogStartLevel(const std::string& level) {
    Dispatch({"LogStartLevel", [level](AnalyticsModule& m) { m.LogStartLevel(level); }, std::nullopt, {}});
    _currentLevel = level;
    _startTime = UtcTicks();
}

void AnalyticsManager::LogAchieveLevel(const std::string& level) {
    double time = 0.0;
    // Worked out before Dispatch, so time spent in the queue is not counted: 125,000,000 ticks
    // give 12.5 s. A level other than the started one sends 0.
    if (level == _currentLevel) time = static_cast<double>(UtcTicks() - _startTime) * 0.0000001;
    Dispatch({"LogAchieveLevel", [level, time](AnalyticsModule& m) { m.LogAchieveLevel(level, time); }, std::nullopt, {}});
    // Cleared even when the names differed, so a later call for the started level also sends 0.
    _currentLevel.clear();
    _startTime = 0;
}

void AnalyticsManager::LogAdImpression(AdType adType) {
    Dispatch({"LogAdImpression", [adType](AnalyticsModule& m) { m.LogAdImpression(adType); }, std::nullopt, {}});
}

void AnalyticsManager::LogAdClick(AdType adType) {
    Dispatch({"LogAdClick", [adType](AnalyticsModule& m) { m.LogAdClick(adType); }, std::nullopt, {}});
}

void AnalyticsManager::LogPurchase(IAPMetadata iapMetadata) {
    Dispatch({"LogPurchase", [iapMetadata = std::move(iapMetadata)](AnalyticsModule& m) { m.LogPurchase(iapMetadata); },
              std::nullopt, {}});
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& property) {
    setUserProperty(name, property, std::nullopt);
}

void AnalyticsManager::setUserProperty(const std::string& name, const std::string& property, std::optional<std::type_index> type) {
    Dispatch({"SetUserProperty", [name, property](AnalyticsModule& m) { m.SetUserProperty(name, property); }, type, {}});
}

void AnalyticsManager::SetUserId(const std::string& userId) { setUserId(userId, std::nullopt); }

void AnalyticsManager::setUserId(const std::string& userId, std::optional<std::type_index> type) {
    Dispatch({"SetUserId", [userId](AnalyticsModule& m) { m.SetUserId(userId); }, type, {}});
}

void AnalyticsManager::SetInstallSource(const std::string& installSource) {
    Dispatch({"SetInstallSource", [installSource](AnalyticsModule& m) { m.SetInstallSource(installSource); }, std::nullopt, {}});
}

} // namespace Torvask
