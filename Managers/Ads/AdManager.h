#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Engine/Math/Color.h"
#include "Managers/Ads/AdModule.h"
#include "Managers/Framework/ModuleManagerBase.h"

namespace Torvask {

/// The ads facade the game calls: banners by category with a back view and a position,
/// interstitials with a least interval between them, and rewarded videos. Neither it nor its
/// module starts before the consent decision: banner commands given earlier are recorded and
/// replayed at the start; full-screen requests before it are refused. Every load or show callback
/// is answered exactly once (false where the request cannot succeed). Game thread; the hubs'
/// events (and the analytics hooks on them) run on the thread the module raises them on.
class AdManager : public ModuleManagerBase<AdManager, AdModule> {
public:
    /// How a recorded banner is placed.
    enum class WaitingBannerPositionType : std::int32_t {
        None = 0,
        PositionAlignment = 1,
        PositionXY = 2,
    };
    /// The banner commands of one category recorded before the start.
    struct WaitingBannerStatus {
        bool IsLoad = false;
        bool IsShow = false;
        bool IsShowBack = false;
        engine::Color BackColor{0.0f, 0.0f, 0.0f, 0.0f};
        AdCallback LoadCallback;
        WaitingBannerPositionType PositionType = WaitingBannerPositionType::None;
        BannerAdPosition Position = BannerAdPosition::Top;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    /// The hub of banner events, handed to the module at the start.
    const std::shared_ptr<AdListener> BannerAdListener = std::make_shared<AdListener>();
    /// The hub of interstitial events, handed to the module at the start.
    const std::shared_ptr<AdListener> InterstitialAdListener = std::make_shared<AdListener>();
    /// The hub of rewarded-video events, handed to the module at the start.
    const std::shared_ptr<VideoAdListener> RewardBasedVideoAdListener = std::make_shared<VideoAdListener>();

    /// Loads the banner of `category`; disabled banners answer (category, false) at once, and a
    /// load that a later load of the same category replaces (recorded before the start or waiting
    /// on the module) is answered false at once.
    void LoadBannerAd(AdCategory category, AdCallback callback = {});
    /// Shows the banner of `category` (ignored while banners or the category are disabled).
    void ShowBannerAd(AdCategory category);
    /// Hides the banner of `category`.
    void HideBannerAd(AdCategory category);
    /// Places the banner of `category` by alignment.
    void SetBannerAdPosition(AdCategory category, BannerAdPosition position);
    /// Places the banner of `category` at (`x`, `y`) from the top left, in density-independent pixels.
    void SetBannerAdPosition(AdCategory category, int x, int y);
    /// Shows a back view of `color` behind the banner and remembers the colour (ignored while disabled).
    void ShowBannerBack(AdCategory category, engine::Color color);
    /// Shows the back view in the colour last given.
    void ShowBannerBack(AdCategory category);
    /// Hides the back view (ignored while disabled).
    void HideBannerBack(AdCategory category);

    /// Loads the interstitial of `category`; before the start or while disabled, answers false at
    /// once, as it does a waiting load of `category` that this one replaces.
    void LoadInterstitialAd(AdCategory category, AdCallback callback = {});
    /// Shows the interstitial of `category` when started, enabled and the interval has passed (else
    /// answers false at once); `callback` gets the module's outcome, after which the interval
    /// starts again. The music pauses around the ad when AudioMute is set.
    void ShowInterstitial(AdCategory category, AdCallback callback = {});
    /// Whether an interstitial is ready; false before the start.
    bool IsInterstitialAdLoaded(AdCategory category);
    /// Loads the rewarded video of `category`; before the start or while disabled, answers false at
    /// once, as it does a waiting load of `category` that this one replaces.
    void LoadRewardBasedVideoAd(AdCategory category, AdCallback callback = {});
    /// Shows the rewarded video of `category` when started and enabled (else answers (false, false)
    /// at once); no interval applies.
    void ShowRewardBasedVideoAd(AdCategory category, VideoAdCallback callback = {});
    /// Whether a rewarded video is ready; false before the start.
    bool IsRewardBasedVideoAdLoaded(AdCategory category);
    /// The module's unit record of `category`; null before the start.
    std::shared_ptr<const AppConfig::AdUnitConfig> GetAdUnitConfig(AdCategory category);
    /// The module's banner size for `category`.
    BannerViewSize GetBannerViewSize(AdCategory category);

    /// Disables the kinds `types`; disabling banners hides every banner category of the module.
    void DisableAds(const std::vector<AdType>& types);
    /// Disables `categories`, hiding those that are banners; an error of the module's unit lookup
    /// reaches the caller and leaves the rest unprocessed.
    void DisableAds(const std::vector<AdCategory>& categories);
    /// Enables the kinds `types` again; hidden banners stay hidden until shown.
    void EnableAds(const std::vector<AdType>& types);
    /// Enables `categories` again; hidden banners stay hidden until shown.
    void EnableAds(const std::vector<AdCategory>& categories);
    /// Starts the interstitial interval again from now.
    void UpdateInterstitialIntervalTime();

    /// The monotonic clock of the interstitial interval, in 100-nanosecond ticks.
    using Clock = std::function<std::int64_t()>;

protected:
    /// Registers the consent callback only; the module's start, OnInitialize and the registration
    /// with the lifecycle host follow once consent is known, then the privacy status.
    void init() override;
    /// Hands the hubs to the module, hooks analytics, starts the interval and replays the banner
    /// commands recorded so far.
    void OnInitialize() override;

private:
    // Test hooks: AdManagerTesting.h.
    friend struct AdManagerTesting;
    /// The interval clock that replaces the steady system clock when set.
    static Clock& ClockOverride();

    /// One load handed to the module, answered at most once: by the module, or with false by the
    /// next load of its kind and category (a module may keep only the newest callback). The answer
    /// may come on any thread.
    struct PendingLoad {
        AdCallback callback;
        std::atomic<bool> answered{false};
        void Answer(AdCategory category, bool success);
    };
    /// The callback to hand the module for a load of `type` and `category`: answers the load it
    /// replaces with false first; empty for an empty `callback`, which replaces nothing. Game thread.
    AdCallback TrackLoad(AdType type, AdCategory category, AdCallback callback);

    bool IsDisabled(AdType type, AdCategory category) const;
    WaitingBannerStatus& Waiting(AdCategory category);
    static std::int64_t Now();

    bool _initialized = false;
    std::set<AdType> _disableAdTypes;
    std::set<AdCategory> _disableAdCategories;
    std::map<std::pair<AdType, AdCategory>, std::shared_ptr<PendingLoad>> _pendingLoads;
    std::int64_t _prevAdShowTime = 0;
    engine::Color _bannerBackColor = engine::Color::white();
    std::vector<std::pair<AdCategory, WaitingBannerStatus>> _waitingBannerStatusDict; // insertion order
};

} // namespace Torvask
