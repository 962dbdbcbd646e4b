/*
 * Turns level, ad and purchase reports into named events with parameters and hands them to the
 * plugin. Those reports pass through this class's own LogEvent overloads, while user properties,
 * the user id, the install source and the consent switch go straight to the plugin. The plugin is
 * dereferenced without a check, so it must not be null.
 */
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsModule.h"

#include "AndroidModules/FirebaseAnalytics/Firebase.h"
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsPlugin_Android.h"

namespace Torvask {

FirebaseAnalyticsModule::FirebaseAnalyticsModule() : FirebaseAnalyticsModule(std::make_unique<FirebaseAnalyticsPlugin_Android>()) {}

FirebaseAnalyticsModule::FirebaseAnalyticsModule(std::unique_ptr<FirebaseAnalyticsPlugin> p) : plugin(std::move(p)) {}

void FirebaseAnalyticsModule::LogEvent(const std::string& name) { plugin->LogEvent(name); }

void FirebaseAnalyticsModule::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    plugin->LogEvent(name, parameters);
}

void FirebaseAnalyticsModule::LogStartLevel(const std::string& level) {
    LogEvent("level_start", {AnalyticsParameter("level", level)});
}

void FirebaseAnalyticsModule::LogAchieveLevel(const std::string& level, double time) {
    LogEvent("level_end", {AnalyticsParameter("level", level), AnalyticsParameter("time", time)});
}

// Sends the general event first and then, for the three named types, a second event without
// parameters. For example, LogAdClick(AdType::Interstitial) logs ad_click with ad_type
// "Interstitial" and then ad_click_inter.
void FirebaseAnalyticsModule::logAdEvent(const char* name, AdType adType, const char* banner, const char* inter, const char* reward) {
    std::string typeName;
    const char* companion = nullptr;
    switch (adType) {
    case AdType::BannerView: typeName = "BannerView"; companion = banner; break;
    case AdType::Interstitial: typeName = "Interstitial"; companion = inter; break;
    case AdType::RewardBasedVideo: typeName = "RewardBasedVideo"; companion = reward; break;
    // A type outside the three cases is reported by its number, and companion stays null, so only
    // the general event is sent.
    default: typeName = std::to_string(static_cast<std::int32_t>(adType)); break;
    }
    LogEvent(name, {AnalyticsParameter("ad_type", typeName)});
    if (companion) LogEvent(companion);
}

void FirebaseAnalyticsModule::LogAdImpression(AdType adType) {
    logAdEvent("ad_impression", adType, "ad_impression_banner", "ad_impression_inter", "ad_impression_reward");
}

void FirebaseAnalyticsModule::LogAdClick(AdType adType) {
    logAdEvent("ad_click", adType, "ad_click_banner", "ad_click_inter", "ad_click_reward");
}

void FirebaseAnalyticsModule::LogPurchase(const IAPMetadata& iapMetadata) {
    // One event stands for one item: the quantity is fixed at 1, and the price is converted to
    // double from the type LocalizedPrice has.
    LogEvent("purchase", {AnalyticsParameter("content_id", iapMetadata.ProductId), AnalyticsParameter("content_type", "inapp"),
                          AnalyticsParameter("price", iapMetadata.LocalizedPrice.ToDouble()),
                          AnalyticsParameter("quantity", std::int32_t{1}), AnalyticsParameter("currency", iapMetadata.CurrencyCode)});
}

void FirebaseAnalyticsModule::SetUserProperty(const std::string& name, const std::string& property) {
    plugin->SetUserProperty(name, property);
}

void FirebaseAnalyticsModule::SetUserId(const std::string& userId) { plugin->SetUserId(userId); }

void FirebaseAnalyticsModule::SetInstallSource(const std::string& installSource) { plugin->SetInstallSource(installSource); }

void FirebaseAnalyticsModule::OnInitialize() {
    // The flag is set before the plugin starts, so it stays true even when the plugin's
    // OnInitialize throws.
    Firebase::Initialize();
    plugin->OnInitialize();
}

void FirebaseAnalyticsModule::SetPrivacyStatus(bool status) { plugin->SetPrivacyStatus(status); }

} // namespace Torvask
