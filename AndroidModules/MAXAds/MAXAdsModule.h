#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "AndroidModules/MAXAds/MAXAdsPlugin.h"
#include "Engine/Async/Task.h"
#include "Managers/Ads/AdModule.h"

namespace Torvask {

/// The ad back end over the MAX SDK. Loads and shows go to its plugin; the plugin's events
/// complete the pending load and show callbacks, are passed on to the ads manager's hubs, and
/// reload full-screen ads. Banner commands wait for the SDK's start-up. Called on the game thread;
/// the plugin's events arrive on the SDK's threads (closes of full-screen ads on the game thread).
/// One lock guards the four callback maps and the manager's hubs; nothing is called under it.
/// Every load and show callback is answered exactly once: one that a later request of the same
/// category replaces is answered as a failure at once.
class MAXAdsModule final : public AdModule {
public:
    /// Real time a full-screen ad that failed to load waits before its next load (seconds).
    static constexpr float ReloadDelaySeconds = 3.0f;
    /// Real time a rewarded ad's close waits for a reward the SDK reports late (seconds).
    static constexpr float LateRewardSeconds = 1.0f;

    MAXAdsModule();
    /// A module over `plugin` (tests; the inert plugin).
    explicit MAXAdsModule(std::shared_ptr<MAXAdsPlugin> plugin);
    ~MAXAdsModule() override;

    void LoadBannerAd(AdCategory c, AdCallback callback = {}) override;
    void ShowBannerAd(AdCategory c) override;
    void HideBannerAd(AdCategory c) override;
    void ShowBannerBack(AdCategory c, engine::Color colour) override;
    void HideBannerBack(AdCategory c) override;
    void SetBannerAdListener(std::shared_ptr<AdListener> listener) override;
    void SetBannerAdPosition(AdCategory c, BannerAdPosition position) override;
    void SetBannerAdPosition(AdCategory c, int x, int y) override;
    void LoadInterstitialAd(AdCategory c, AdCallback callback = {}) override;
    /// When the interstitial of `c` is ready, shows it and answers `callback` on the game thread when
    /// it closes (true) or fails to display (false); otherwise answers (c, false) at once.
    void ShowInterstitialAd(AdCategory c, AdCallback callback = {}) override;
    void SetInterstitialAdListener(std::shared_ptr<AdListener> listener) override;
    bool IsInterstitialAdLoaded(AdCategory c) override;
    void LoadRewardBasedVideoAd(AdCategory c, AdCallback callback = {}) override;
    /// As ShowInterstitialAd; `rewarded` tells whether a reward was reported during the show (a
    /// close waits up to LateRewardSeconds for a reward the SDK reports after hiding the ad; the
    /// parent's close and the reload follow the callback).
    void ShowRewardBasedVideoAd(AdCategory c, VideoAdCallback callback = {}) override;
    void SetRewardBasedVideoAdListener(std::shared_ptr<VideoAdListener> listener) override;
    bool IsRewardBasedVideoAdLoaded(AdCategory c) override;
    BannerViewSize GetBannerViewSize(AdCategory c) override;
    /// The first Android unit of `c`; ArgumentException (parameter "c") when none has it.
    std::shared_ptr<const AppConfig::AdUnitConfig> GetAdUnitConfig(AdCategory c) override;
    std::vector<AdCategory> GetAdCategories(AdType adType) override;

    /// Start-up: hubs and forwarders, the SDK's start, one ad object per Android unit, then the
    /// auto-loads once the SDK is up. A unit naming no category stops it with DataFileException.
    void OnInitialize() override;
    /// Passes the consent result to the SDK at once.
    void SetPrivacyStatus(bool status) override;

    /// Opens the SDK's mediation debugger.
    void ShowMediationDebugger();

private:
    struct PendingVideoClose {
        VideoAdCallback callback;
        bool success = true;
    };

    void subscribeForwarders();
    /// Passes the events every kind has from the plugin's hub `hub` on to this module's handlers.
    void forward(AdListener& hub, AdType adType);
    bool autoLoad(AdCategory c);
    void reloadLater(AdCategory c, AdType adType);
    engine::Task<> loadInterstitialAdWithWait(AdCategory c, float seconds);
    engine::Task<> loadRewardBasedVideoAdWithWait(AdCategory c, float seconds);
    engine::Task<> waitForLateReward(AdCategory c, float seconds);
    void finishVideoClose(AdCategory c);

    void onLoaded(AdCategory c, AdType adType);
    void onFailedToLoad(AdCategory c, AdType adType, const std::string& message);
    void onClosed(AdCategory c, AdType adType);
    void onInterstitialClosed(AdCategory c);
    void onVideoClosed(AdCategory c);
    void onRewarded(AdCategory c);
    std::shared_ptr<AdListener> parentOf(AdType adType);

    std::shared_ptr<MAXAdsPlugin> plugin;
    std::mutex _lock;
    std::shared_ptr<AdListener> parentBannerAdListener;
    std::shared_ptr<AdListener> parentInterstitialAdListener;
    std::shared_ptr<VideoAdListener> parentRewardedVideoAdListener;
    std::map<AdCategory, AdCallback> onLoadedCallbackDict;
    std::map<AdCategory, AdCallback> onClosedCallbackDict;
    std::map<AdCategory, VideoAdCallback> onVideoClosedCallbackDict;
    std::map<AdCategory, bool> videoRewardedDict;
    std::map<AdCategory, PendingVideoClose> pendingVideoCloses;
    /// Expires with the module: a late-reward wait still running then does nothing more.
    std::shared_ptr<void> _lifetime = std::make_shared<int>(0);
};

} // namespace Torvask
