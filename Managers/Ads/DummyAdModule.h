#pragma once
#include "Managers/Ads/AdModule.h"

namespace Torvask {

/// The inert ad back end: every load and show fails at once, nothing is ever shown.
class DummyAdModule : public AdModule {
public:
    /// Calls back (category, false) at once.
    void LoadBannerAd(AdCategory category, AdCallback callback = {}) override;
    void ShowBannerAd(AdCategory) override {}
    void HideBannerAd(AdCategory) override {}
    void ShowBannerBack(AdCategory, engine::Color) override {}
    void HideBannerBack(AdCategory) override {}
    void SetBannerAdListener(std::shared_ptr<AdListener>) override {}
    void SetBannerAdPosition(AdCategory, BannerAdPosition) override {}
    void SetBannerAdPosition(AdCategory, int, int) override {}
    /// Calls back (category, false) at once.
    void LoadInterstitialAd(AdCategory category, AdCallback callback = {}) override;
    /// Calls back (category, false) at once.
    void ShowInterstitialAd(AdCategory category, AdCallback callback = {}) override;
    void SetInterstitialAdListener(std::shared_ptr<AdListener>) override {}
    /// Always false.
    bool IsInterstitialAdLoaded(AdCategory) override { return false; }
    /// Calls back (category, false) at once.
    void LoadRewardBasedVideoAd(AdCategory category, AdCallback callback = {}) override;
    /// Calls back (category, false, false) at once.
    void ShowRewardBasedVideoAd(AdCategory category, VideoAdCallback callback = {}) override;
    void SetRewardBasedVideoAdListener(std::shared_ptr<VideoAdListener>) override {}
    /// Always false.
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return false; }
    /// Always (0, 0).
    BannerViewSize GetBannerViewSize(AdCategory) override { return {}; }
    /// A new unit record with the code defaults on every call.
    std::shared_ptr<const AppConfig::AdUnitConfig> GetAdUnitConfig(AdCategory) override;
    /// Always empty.
    std::vector<AdCategory> GetAdCategories(AdType) override { return {}; }

    void OnInitialize() override {}
    void SetPrivacyStatus(bool) override {}
};

} // namespace Torvask
