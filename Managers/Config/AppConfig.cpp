/*
 * Fills an AppConfig from JSON, one nested record at a time, writing over the defaults the object
 * was built with. The helpers read the ad units, which have the same layout on both platforms.
 * Instance goes through ConfigAsset under the name "AppConfig", while SdkKeyFromSetting reads the
 * process environment and leaves the JSON aside.
 */
#include "Managers/Config/AppConfig.h"

#include <cstdlib>

#include "Engine/Core/JsonFieldReader.h"
#include "Managers/Config/ConfigAsset.h"

namespace Torvask {
namespace {
void ReadUnit(const engine::JsonFieldReader& reader, AppConfig::MAXAdsAdUnitConfig& unit) {
    reader.Read("Category", unit.Category);
    // The JSON names enum values by text, so a new enumerator needs a row in its table before a
    // configuration can use it.
    reader.ReadEnum("AdType", unit.AdType,
                    {{"BannerView", AdType::BannerView},
                     {"Interstitial", AdType::Interstitial},
                     {"RewardBasedVideo", AdType::RewardBasedVideo}});
    reader.ReadEnum("AdSize", unit.AdSize,
                    {{"Size_Banner", BannerAdSize::Size_Banner},
                     {"Size_LargeBanner", BannerAdSize::Size_LargeBanner},
                     {"Size_Rectangle", BannerAdSize::Size_Rectangle},
                     {"Size_SmartBanner", BannerAdSize::Size_SmartBanner}});
    reader.Read("AutoLoad", unit.AutoLoad);
    reader.Read("AdUnitId", unit.AdUnitId);
}

void ReadMAXPlatform(const engine::JsonFieldReader& reader, AppConfig::MAXAdsConfigPlatform& platform) {
    reader.Read("AdmobAppID", platform.AdmobAppID);
    // A missing list leaves the platform's units as they were, whereas a list that is present but
    // empty replaces them with none.
    if (!reader.Has("AdUnitList")) return;
    const auto units = reader.List("AdUnitList");
    // Each unit starts as a fresh default record, so nothing from earlier entries shows through in
    // fields that are not read.
    platform.AdUnitList.assign(units.size(), AppConfig::MAXAdsAdUnitConfig{});
    for (std::size_t i = 0; i < units.size(); ++i) ReadUnit(units[i], platform.AdUnitList[i]);
}
} // namespace

std::string AppConfig::MAXAdsConfig::SdkKeyFromSetting() {
    const char* key = std::getenv(SdkKeySetting);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    // Unset and empty therefore look the same to the caller.
    return key ? key : "";
}

AppConfig AppConfig::FromJson(const nlohmann::json& json, const std::string& resource) {
    AppConfig config;
    // The nested records below are opened from this reader.
    const engine::JsonFieldReader top(json, resource, {}, {}, engine::JsonFieldPolicy::LogAndKeepDefault("Configuration"));
    const auto adjust = top.Record("Adjust");
    adjust.Record("IOS").Read("AppToken", config.Adjust.IOS.AppToken);
    adjust.Record("Android").Read("AppToken", config.Adjust.Android.AppToken);
    const auto max = top.Record("MAXAds");
    ReadMAXPlatform(max.Record("IOS"), config.MAXAds.IOS);
    ReadMAXPlatform(max.Record("Android"), config.MAXAds.Android);
    max.Read("AppLovinSdkKey", config.MAXAds.AppLovinSdkKey);
    top.Read("IOSAppID", config.IOSAppID);
    const auto privacy = top.Record("PrivacySetting");
    privacy.Read("GDPREnabled", config.PrivacySetting.GDPREnabled);
    privacy.Read("GDPRConsentModuleClass", config.PrivacySetting.GDPRConsentModuleClass);
    const auto ads = top.Record("AdManager");
    ads.Read("AudioMute", config.AdManager.AudioMute);
    ads.Read("InterstitialAdIntervalTimeSec", config.AdManager.InterstitialAdIntervalTimeSec);
    ads.Read("UpdateIntervalWhenPlayingVideoAd", config.AdManager.UpdateIntervalWhenPlayingVideoAd);
    return config;
}

std::shared_ptr<const AppConfig> AppConfig::Instance() { return ConfigAsset<AppConfig>::Instance("AppConfig"); }

} // namespace Torvask
