#pragma once
#include <memory>

#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsPlugin.h"
#include "Managers/Analytics/AnalyticsModule.h"

namespace Torvask {

/// The analytics back end over the analytics SDK: the kit's level, ad and purchase events under
/// their fixed names, the game's own events as they come, and the user properties. Accepts calls
/// from several threads; nothing is caught.
class FirebaseAnalyticsModule final : public AnalyticsModule {
public:
    FirebaseAnalyticsModule();
    /// A module over `plugin` (tests).
    explicit FirebaseAnalyticsModule(std::unique_ptr<FirebaseAnalyticsPlugin> plugin);

    /// The plugin, the Android variant unless a test gave another.
    const std::unique_ptr<FirebaseAnalyticsPlugin> plugin;

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    /// "level_start" with "level".
    void LogStartLevel(const std::string& level) override;
    /// "level_end" with "level" and "time" (seconds).
    void LogAchieveLevel(const std::string& level, double time) override;
    /// "ad_impression" with "ad_type", then the kind's own event.
    void LogAdImpression(AdType adType) override;
    /// "ad_click" with "ad_type", then the kind's own event.
    void LogAdClick(AdType adType) override;
    /// "purchase" with the product, type, price, quantity and currency.
    void LogPurchase(const IAPMetadata& iapMetadata) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void SetUserId(const std::string& userId) override;
    void SetInstallSource(const std::string& installSource) override;
    void OnInitialize() override;
    void SetPrivacyStatus(bool status) override;

private:
    void logAdEvent(const char* name, AdType adType, const char* banner, const char* inter, const char* reward);
};

} // namespace Torvask
