#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Managers/Ads/AdType.h"
#include "Managers/Ads/BannerAdSize.h"

namespace Torvask {

/// The service kit's configuration asset, resource "AppConfig" (assets/Resources/AppConfig.json):
/// ad units, ads manager settings, consent settings and vendor SDK values. Every field has a code
/// default that a stored value replaces. Shared and never changed once loaded. Game thread.
class AppConfig {
public:
    /// Attribution values of one platform.
    struct AdjustConfigPlatform {
        std::string AppToken;
    };
    /// Attribution values per platform.
    struct AdjustConfig {
        AdjustConfigPlatform IOS;
        AdjustConfigPlatform Android;
        /// The values of the platform the game is built for (Android).
        const AdjustConfigPlatform& Current() const noexcept { return Android; }
    };
    /// One ad unit, its platform-neutral part.
    struct AdUnitConfig {
        virtual ~AdUnitConfig() = default;
        /// The name of an AdCategory member (exact case).
        std::string Category;
        ::Torvask::AdType AdType = ::Torvask::AdType::BannerView;
        BannerAdSize AdSize = BannerAdSize::Size_Banner;
        bool AutoLoad = true;
    };
    /// One MAX ad unit.
    struct MAXAdsAdUnitConfig : AdUnitConfig {
        /// The MAX ad unit identifier.
        std::string AdUnitId;
    };
    /// MAX values of one platform.
    struct MAXAdsConfigPlatform {
        std::string AdmobAppID;
        /// The ad units, in configuration order.
        std::vector<MAXAdsAdUnitConfig> AdUnitList;
    };
    /// MAX values per platform.
    struct MAXAdsConfig {
        /// The environment variable that supplies the SDK key of a deployment.
        static constexpr const char* SdkKeySetting = "TORVASK_APPLOVIN_SDK_KEY";
        /// The SDK key from the deployment setting SdkKeySetting, "" when it is not set. A secret:
        /// never log it or commit it.
        static std::string SdkKeyFromSetting();

        MAXAdsConfigPlatform IOS;
        MAXAdsConfigPlatform Android;
        /// The SDK key; a secret of the deployment (see SdkKeyFromSetting).
        std::string AppLovinSdkKey = SdkKeyFromSetting();
        /// The values of the platform the game is built for (Android).
        const MAXAdsConfigPlatform& Current() const noexcept { return Android; }
    };
    /// Consent handling.
    struct PrivacySettingConfig {
        /// Whether consent is asked for at all; when off, consent counts as granted.
        bool GDPREnabled = true;
        /// Full class name of the consent module to create.
        std::string GDPRConsentModuleClass = "Torvask.GDPRConsentMAXAdsModule";
    };
    /// Ads manager settings.
    struct AdManagerConfig {
        /// Pause the music around full-screen ads.
        bool AudioMute = true;
        /// Least time between the end of one interstitial and the showing of the next (seconds).
        std::int32_t InterstitialAdIntervalTimeSec = 0;
        /// The end of a rewarded video also restarts the interstitial interval.
        bool UpdateIntervalWhenPlayingVideoAd = true;
    };

    AdjustConfig Adjust;
    MAXAdsConfig MAXAds;
    std::string IOSAppID;
    PrivacySettingConfig PrivacySetting;
    AdManagerConfig AdManager;

    /// The asset, loaded from resource "AppConfig" on first use and then shared. Null when the
    /// resource is missing or is no JSON object (an error names it; nothing is cached, so the next
    /// call tries again): readers then use the code defaults.
    static std::shared_ptr<const AppConfig> Instance();
    /// A configuration from the parsed JSON of `resource`; bad fields log an error naming the
    /// resource and the field and keep their defaults.
    static AppConfig FromJson(const nlohmann::json& json, const std::string& resource = "AppConfig");
};

} // namespace Torvask
