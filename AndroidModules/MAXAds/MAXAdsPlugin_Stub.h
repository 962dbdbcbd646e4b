#pragma once
#include "AndroidModules/MAXAds/MAXAdsPlugin.h"

namespace Torvask {

/// The inert ads plugin for builds without the SDK: every load fails at once, nothing is ever ready,
/// a direct show closes at once, and a banner has no size.
class MAXAdsPlugin_Stub : public MAXAdsPlugin {
public:
    void Initialize() override {}
    void InitializeAd(AdCategory, const AppConfig::MAXAdsAdUnitConfig&) override {}
    void LoadBannerAd(AdCategory c) override { adListenerInvoker(c, AdType::BannerView, CallbackType::AdFailedToLoad); }
    void ShowBannerAd(AdCategory) override {}
    void HideBannerAd(AdCategory) override {}
    void ShowBannerBack(AdCategory, engine::Color) override {}
    void HideBannerBack(AdCategory) override {}
    void SetBannerAdPosition(AdCategory, BannerAdPosition) override {}
    void SetBannerAdPosition(AdCategory, std::int32_t, std::int32_t) override {}
    void LoadInterstitialAd(AdCategory c) override { adListenerInvoker(c, AdType::Interstitial, CallbackType::AdFailedToLoad); }
    void ShowInterstitialAd(AdCategory c) override { adListenerInvoker(c, AdType::Interstitial, CallbackType::AdClosed); }
    bool IsInterstitialAdLoaded(AdCategory) override { return false; }
    void LoadRewardBasedVideoAd(AdCategory c) override {
        adListenerInvoker(c, AdType::RewardBasedVideo, CallbackType::AdFailedToLoad);
    }
    void ShowRewardBasedVideoAd(AdCategory c) override { adListenerInvoker(c, AdType::RewardBasedVideo, CallbackType::AdClosed); }
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return false; }
    void SetPrivacyStatus(bool) override {}
    void ShowMediationDebugger() override {}
    BannerViewSize GetBannerViewSize(AdCategory) override { return {0, 0}; }
};

} // namespace Torvask
