#pragma once
#include <string>
#include <vector>

#include "Managers/Ads/AdType.h"
#include "Managers/Analytics/AnalyticsParameter.h"
#include "Managers/Framework/GDPRPrivacyModule.h"
#include "Managers/Purchases/IAPMetadata.h"
#include "Managers/Framework/ManagerModule.h"

namespace Torvask {

/// An analytics back end. The analytics manager calls it from the game thread and from the ad
/// and attribution SDKs' threads, so implementations accept calls from several threads.
class AnalyticsModule : public ManagerModule, public GDPRPrivacyModule {
public:
    /// An event without parameters.
    virtual void LogEvent(const std::string& name) = 0;
    /// An event with `parameters`, in order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// A level started.
    virtual void LogStartLevel(const std::string& level) = 0;
    /// A level was cleared after `time` seconds (0 when its start was not seen).
    virtual void LogAchieveLevel(const std::string& level, double time) = 0;
    /// An ad of `adType` was shown.
    virtual void LogAdImpression(AdType adType) = 0;
    /// An ad of `adType` was clicked.
    virtual void LogAdClick(AdType adType) = 0;
    /// A purchase succeeded.
    virtual void LogPurchase(const IAPMetadata& iapMetadata) = 0;
    /// Sets the user property `name`.
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    /// Sets the user id.
    virtual void SetUserId(const std::string& userId) = 0;
    /// Sets the network the install is attributed to.
    virtual void SetInstallSource(const std::string& installSource) = 0;
};

} // namespace Torvask
