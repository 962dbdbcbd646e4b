#include "Managers/Tracking/TrackingManager.h"

#include <algorithm>

#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Consent/GDPRConsentManager.h"

namespace Torvask {
namespace {
/// Forwards a conversion to analytics as the install source; made once for the process.
const TrackingManager::ConversionHandler& InstallSourceHandler() {
    static const TrackingManager::ConversionHandler handler([](const std::string& installSource) {
        if (auto* analytics = AnalyticsManager::Instance()) analytics->SetInstallSource(installSource);
    });
    return handler;
}
} // namespace

TrackingManager::ConversionHandler TrackingManager::ConversionEvent::Subscribe(ConversionHandler handler) {
    std::lock_guard lock(_swap);
    auto next = std::make_shared<List>(*_handlers);
    next->push_back(handler);
    _handlers = std::move(next);
    return handler;
}

void TrackingManager::ConversionEvent::Unsubscribe(const ConversionHandler& handler) {
    std::lock_guard lock(_swap);
    auto last = std::find(_handlers->rbegin(), _handlers->rend(), handler);
    if (last == _handlers->rend()) return;
    auto next = std::make_shared<List>(*_handlers);
    next->erase(next->begin() + (std::distance(_handlers->begin(), last.base()) - 1));
    _handlers = std::move(next);
}

std::shared_ptr<const TrackingManager::ConversionEvent::List> TrackingManager::ConversionEvent::Snapshot() const {
    std::lock_guard lock(_swap);
    return _handlers;
}

void TrackingManager::init() {
    MultiModuleManagerBase<TrackingManager, TrackingModule>::init();
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) { OnConsented(status); });
}

void TrackingManager::OnConsented(bool status) {
    for (TrackingModule* module : Modules()) module->SetPrivacyStatus(status);
    OnConversion.Subscribe(InstallSourceHandler());
    auto handlers = OnConversion.Snapshot();
    auto callback = [handlers](const std::string& conversion) {
        for (const auto& handler : *handlers) handler(conversion);
    };
    for (TrackingModule* module : Modules()) module->SetOnConversion(callback);
}

} // namespace Torvask
