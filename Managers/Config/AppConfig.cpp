#include "Managers/Config/AppConfig.h"

#include <cstdlib>

#include "Managers/Config/ConfigAsset.h"
#include "Managers/Config/ConfigReader.h"

namespace Torvask {
namespace {
void ReadUnit(const ConfigReader& reader, AppConfig::MAXAdsAdUnitConfig& unit) {
    reader.Read("Category", unit.Category);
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

void ReadMAXPlatform(const ConfigReader& reader, AppConfig::MAXAdsConfigPlatform& platform) {
    reader.Read("AdmobAppID", platform.AdmobAppID);
    reader.ReadList<AppConfig::MAXAdsAdUnitConfig>("AdUnitList", platform.AdUnitList, ReadUnit);
}
} // namespace

std::string AppConfig::MAXAdsConfig::SdkKeyFromSetting() {
    const char* key = std::getenv(SdkKeySetting);
    return key ? key : "";
}

AppConfig AppConfig::FromJson(const nlohmann::json& json, const std::string& resource) {
    AppConfig config;
    const ConfigReader top(resource, json);
    top.ReadRecord("Adjust", [&](const ConfigReader& adjust) {
        adjust.ReadRecord("IOS", [&](const ConfigReader& r) { r.Read("AppToken", config.Adjust.IOS.AppToken); });
        adjust.ReadRecord("Android", [&](const ConfigReader& r) { r.Read("AppToken", config.Adjust.Android.AppToken); });
    });
    top.ReadRecord("MAXAds", [&](const ConfigReader& max) {
        max.ReadRecord("IOS", [&](const ConfigReader& r) { ReadMAXPlatform(r, config.MAXAds.IOS); });
        max.ReadRecord("Android", [&](const ConfigReader& r) { ReadMAXPlatform(r, config.MAXAds.Android); });
        max.Read("AppLovinSdkKey", config.MAXAds.AppLovinSdkKey);
    });
    top.Read("IOSAppID", config.IOSAppID);
    top.ReadRecord("PrivacySetting", [&](const ConfigReader& r) {
        r.Read("GDPREnabled", config.PrivacySetting.GDPREnabled);
        r.Read("GDPRConsentModuleClass", config.PrivacySetting.GDPRConsentModuleClass);
    });
    top.ReadRecord("AdManager", [&](const ConfigReader& r) {
        r.Read("AudioMute", config.AdManager.AudioMute);
        r.Read("InterstitialAdIntervalTimeSec", config.AdManager.InterstitialAdIntervalTimeSec);
        r.Read("UpdateIntervalWhenPlayingVideoAd", config.AdManager.UpdateIntervalWhenPlayingVideoAd);
    });
    return config;
}

std::shared_ptr<const AppConfig> AppConfig::Instance() { return ConfigAsset<AppConfig>::Instance("AppConfig"); }

} // namespace Torvask
