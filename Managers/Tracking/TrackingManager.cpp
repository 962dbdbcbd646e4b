/*
 * Starts the modules first, then waits for consent before connecting conversions, which run from a
 * module through the shared callback to the handlers and on to analytics.
 */
#include "Managers/Tracking/TrackingManager.h"

#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Consent/GDPRConsentManager.h"

namespace Torvask {
namespace {
/// Forwards a conversion to analytics as the install source; made once for the process.
const TrackingManager::ConversionHandler& InstallSourceHandler() {
    static const TrackingManager::ConversionHandler handler([](const std::string& installSource) {
        // Looked up at each conversion, so analytics may start after the handler is made.
        if (auto* analytics = AnalyticsManager::Instance()) analytics->SetInstallSource(installSource);
    });
    return handler;
}
} // namespace

void TrackingManager::init() {
    MultiModuleManagerBase<TrackingManager, TrackingModule>::init();
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) { OnConsented(status); });
}

void TrackingManager::OnConsented(bool status) {
    for (TrackingModule* module : Modules()) module->SetPrivacyStatus(status);
    // Must precede the snapshot, or the install source would never reach analytics.
    OnConversion.Subscribe(InstallSourceHandler());
    auto handlers = OnConversion.Snapshot();
    // Captures the snapshot, not the manager, so a conversion never touches OnConversion itself.
    auto callback = [handlers](const std::string& conversion) {
        for (const auto& handler : *handlers) handler(conversion);
    };
    for (TrackingModule* module : Modules()) module->SetOnConversion(callback);
}

} // namespace Torvask
