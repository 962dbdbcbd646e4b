/*
 * Connects ad requests to the plugin and the plugin's events back to the callers and the manager's
 * listeners. A request stores its callback by category, then calls the plugin; the matching event
 * takes the callback out, answers it, informs the parent listener and may load the next ad. A
 * rewarded close has an extra stage, in which it is parked in pendingVideoCloses until a reward
 * arrives or the wait runs out. OnInitialize must run first, because it creates the hubs through
 * which the events arrive.
 */
#include "AndroidModules/MAXAds/MAXAdsModule.h"

#include "AndroidModules/MAXAds/MAXAdsAdUnits.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/MAXSdk/MAXAdsModuleBehaviour.h"
#include "AndroidModules/MAXAds/MAXAdsPlugin_Android.h"
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

namespace Torvask {
namespace {
// Removes the entry under the lock and hands it to the caller, who invokes it after the lock is
// released. Of two events for one category, the second finds nothing and gets an empty value, so a
// callback is not answered twice.
template <class Map>
auto take(std::mutex& lock, Map& map, AdCategory c) -> typename Map::mapped_type {
    std::lock_guard guard(lock);
    auto found = map.find(c);
    if (found == map.end()) return {};
    auto value = std::move(found->second);
    map.erase(found);
    return value;
}

/// Stores a non-null `callback` under `c` and returns the one it replaces (empty when none), which
/// the caller answers as a failure once the lock is released: every callback is answered once.
template <class Map, class Callback>
[[nodiscard]] Callback store(std::mutex& lock, Map& map, AdCategory c, Callback callback) {
    // A request without a callback leaves the stored one in place, so an automatic reload does not
    // cancel a caller who is still waiting.
    if (!callback) return {};
    std::lock_guard guard(lock);
    // The map creates an empty entry for a new category, so the swap returns either the older
    // callback or an empty one. With A stored and B arriving, the map keeps B and A is returned to
    // be answered with false.
    std::swap(map[c], callback);
    return callback;
}

void answerReplaced(AdCategory c, const AdCallback& replaced) {
    if (replaced) replaced(c, false);
}

void answerReplaced(AdCategory c, const VideoAdCallback& replaced) {
    if (replaced) replaced(c, false, false);
}
} // namespace

MAXAdsModule::MAXAdsModule() : MAXAdsModule(std::make_shared<MAXAdsPlugin_Android>()) {}

MAXAdsModule::MAXAdsModule(std::shared_ptr<MAXAdsPlugin> p) : plugin(std::move(p)) {}

MAXAdsModule::~MAXAdsModule() = default;

// --- banners -------------------------------------------------------------------------------------------

void MAXAdsModule::LoadBannerAd(AdCategory c, AdCallback callback) {
    // The callback is stored before the command is queued, so it is in place when the load event
    // arrives. The load map is keyed by category alone and shared by all three ad kinds.
    answerReplaced(c, store(_lock, onLoadedCallbackDict, c, std::move(callback)));
    MAXAdsInitializer::InvokeAfterInitialize([this, c] { plugin->LoadBannerAd(c); });
}

void MAXAdsModule::ShowBannerAd(AdCategory c) {
    MAXAdsInitializer::InvokeAfterInitialize([this, c] { plugin->ShowBannerAd(c); });
}

void MAXAdsModule::HideBannerAd(AdCategory c) {
    MAXAdsInitializer::InvokeAfterInitialize([this, c] { plugin->HideBannerAd(c); });
}

void MAXAdsModule::ShowBannerBack(AdCategory c, engine::Color colour) {
    MAXAdsInitializer::InvokeAfterInitialize([this, c, colour] { plugin->ShowBannerBack(c, colour); });
}

void MAXAdsModule::HideBannerBack(AdCategory c) {
    MAXAdsInitializer::InvokeAfterInitialize([this, c] { plugin->HideBannerBack(c); });
}

// Events read this pointer on other threads, hence the lock. A handler that has already fetched
// the old listener keeps it alive through its own copy.
void MAXAdsModule::SetBannerAdListener(std::shared_ptr<AdListener> listener) {
    std::lock_guard lock(_lock);
    parentBannerAdListener = std::move(listener);
}

void MAXAdsModule::SetBannerAdPosition(AdCategory c, BannerAdPosition position) {
    MAXAdsInitializer::InvokeAfterInitialize([this, c, position] { plugin->SetBannerAdPosition(c, position); });
}

void MAXAdsModule::SetBannerAdPosition(AdCategory c, int x, int y) {
    MAXAdsInitializer::InvokeAfterInitialize([this, c, x, y] { plugin->SetBannerAdPosition(c, x, y); });
}

// --- full-screen ads -----------------------------------------------------------------------------------

void MAXAdsModule::LoadInterstitialAd(AdCategory c, AdCallback callback) {
    // Stored before the plugin is called, since the answer can arrive on another thread before
    // that call returns.
    answerReplaced(c, store(_lock, onLoadedCallbackDict, c, std::move(callback)));
    plugin->LoadInterstitialAd(c);
}

void MAXAdsModule::ShowInterstitialAd(AdCategory c, AdCallback callback) {
    // Tested before anything is stored, so a refused show leaves the callback of a show already in
    // progress untouched.
    if (!plugin->IsInterstitialAdLoaded(c)) {
        if (callback) callback(c, false);
        return;
    }
    answerReplaced(c, store(_lock, onClosedCallbackDict, c, std::move(callback)));
    plugin->ShowInterstitialAd(c);
}

void MAXAdsModule::SetInterstitialAdListener(std::shared_ptr<AdListener> listener) {
    std::lock_guard lock(_lock);
    parentInterstitialAdListener = std::move(listener);
}

bool MAXAdsModule::IsInterstitialAdLoaded(AdCategory c) { return plugin->IsInterstitialAdLoaded(c); }

void MAXAdsModule::LoadRewardBasedVideoAd(AdCategory c, AdCallback callback) {
    answerReplaced(c, store(_lock, onLoadedCallbackDict, c, std::move(callback)));
    plugin->LoadRewardBasedVideoAd(c);
}

void MAXAdsModule::ShowRewardBasedVideoAd(AdCategory c, VideoAdCallback callback) {
    // A refused show returns before the pending close and the reward flag are touched.
    if (!plugin->IsRewardBasedVideoAdLoaded(c)) {
        if (callback) callback(c, false, false);
        return;
    }
    finishVideoClose(c); // a close still waiting for a late reward is answered before the new show
    answerReplaced(c, store(_lock, onVideoClosedCallbackDict, c, std::move(callback)));
    {
        std::lock_guard lock(_lock);
        // Cleared after the older close has used the flag and before the show starts, so a reward
        // from the previous show is not credited to this one.
        videoRewardedDict[c] = false;
    }
    plugin->ShowRewardBasedVideoAd(c);
}

void MAXAdsModule::SetRewardBasedVideoAdListener(std::shared_ptr<VideoAdListener> listener) {
    std::lock_guard lock(_lock);
    parentRewardedVideoAdListener = std::move(listener);
}

bool MAXAdsModule::IsRewardBasedVideoAdLoaded(AdCategory c) { return plugin->IsRewardBasedVideoAdLoaded(c); }

BannerViewSize MAXAdsModule::GetBannerViewSize(AdCategory c) { return plugin->GetBannerViewSize(c); }

std::shared_ptr<const AppConfig::AdUnitConfig> MAXAdsModule::GetAdUnitConfig(AdCategory c) {
    return MAXAdsAdUnits::GetAdUnitConfig(c);
}

std::vector<AdCategory> MAXAdsModule::GetAdCategories(AdType adType) { return MAXAdsAdUnits::GetAdCategories(adType); }

void MAXAdsModule::SetPrivacyStatus(bool status) { plugin->SetPrivacyStatus(status); }

void MAXAdsModule::ShowMediationDebugger() { plugin->ShowMediationDebugger(); }

// --- start-up ------------------------------------------------------------------------------------------

void MAXAdsModule::OnInitialize() {
    plugin->Module = this;
    // The hubs have to exist before the plugin starts, because the plugin drops events while its
    // hub pointers are null.
    subscribeForwarders();
    MAXAdsInitializer::Initialize();
    plugin->Initialize();
    auto units = MAXAdsAdUnits::Units();
    // Every unit gets its ad object before the auto-load step below is queued, so a load finds its
    // object even if that step runs immediately.
    for (std::size_t i = 0; i < units.size(); ++i) plugin->InitializeAd(MAXAdsAdUnits::ParseCategory(units[i]->Category, i), *units[i]);
    MAXAdsInitializer::InvokeAfterInitialize([this] {
        // The units are fetched again because this step can run after OnInitialize has returned
        // and its local list is gone.
        auto units = MAXAdsAdUnits::Units();
        for (std::size_t i = 0; i < units.size(); ++i) {
            const AdCategory c = MAXAdsAdUnits::ParseCategory(units[i]->Category, i);
            if (!units[i]->AutoLoad) continue;
            switch (units[i]->AdType) {
            case AdType::BannerView: plugin->LoadBannerAd(c); break;
            case AdType::Interstitial: plugin->LoadInterstitialAd(c); break;
            case AdType::RewardBasedVideo: plugin->LoadRewardBasedVideoAd(c); break;
            default: break;
            }
        }
    });
}

// The plugin shares ownership of the hubs, so they outlive this method. The rewarded hub goes
// through the same forward call as the others and gets one more subscription for the reward event.
void MAXAdsModule::subscribeForwarders() {
    auto banner = std::make_shared<AdListener>();
    auto interstitial = std::make_shared<AdListener>();
    auto rewarded = std::make_shared<VideoAdListener>();
    plugin->BannerAdListener = banner;
    plugin->InterstitialAdListener = interstitial;
    plugin->RewardedVideoAdListener = rewarded;
    forward(*banner, AdType::BannerView);
    forward(*interstitial, AdType::Interstitial);
    forward(*rewarded, AdType::RewardBasedVideo);
    rewarded->OnAdRewarded.Subscribe([this](AdCategory c) { onRewarded(c); });
}

// Opening and leaving events go straight to the parent, while the other three pass through
// handlers that also settle callbacks or reload. The parent is looked up at each event, so a
// listener set after start-up still receives them.
void MAXAdsModule::forward(AdListener& hub, AdType adType) {
    hub.OnAdLoaded.Subscribe([this, adType](AdCategory c) { onLoaded(c, adType); });
    hub.OnAdFailedToLoad.Subscribe([this, adType](AdCategory c, const std::string& m) { onFailedToLoad(c, adType, m); });
    hub.OnAdOpening.Subscribe([this, adType](AdCategory c) {
        if (auto parent = parentOf(adType)) parent->InvokeAdOpening(c);
    });
    hub.OnAdClosed.Subscribe([this, adType](AdCategory c) { onClosed(c, adType); });
    hub.OnAdLeavingApplication.Subscribe([this, adType](AdCategory c) {
        if (auto parent = parentOf(adType)) parent->InvokeAdLeavingApplication(c);
    });
}

// --- forwarders ----------------------------------------------------------------------------------------

std::shared_ptr<AdListener> MAXAdsModule::parentOf(AdType adType) {
    // Returns a shared copy, so the caller can invoke the listener after the lock is released even
    // if it is replaced meanwhile. It takes the non-recursive lock itself and must not be called
    // with that lock held.
    std::lock_guard lock(_lock);
    switch (adType) {
    case AdType::BannerView: return parentBannerAdListener;
    case AdType::Interstitial: return parentInterstitialAdListener;
    default: return parentRewardedVideoAdListener;
    }
}

bool MAXAdsModule::autoLoad(AdCategory c) {
    // Events come only for configured units; one that does not is logged, not thrown at the SDK.
    auto unit = MAXAdsAdUnits::FindAdUnitConfig(c);
    if (!unit) {
        engine::Debug::LogWarning("MAXAds: an event arrived for category " + std::string(AdCategoryName(c)) +
                                  ", which no Android ad unit has; it is not loaded again.");
        return false;
    }
    // For a category shared by several units, the answer comes from the one unit that the lookup
    // returns.
    return unit->AutoLoad;
}

void MAXAdsModule::onLoaded(AdCategory c, AdType adType) {
    // The requester hears of the load before the parent listener does. A load started without a
    // callback finds nothing here and only informs the parent.
    if (auto callback = take(_lock, onLoadedCallbackDict, c)) callback(c, true);
    if (auto parent = parentOf(adType)) parent->InvokeAdLoaded(c);
}

void MAXAdsModule::onFailedToLoad(AdCategory c, AdType adType, const std::string& message) {
    if (auto callback = take(_lock, onLoadedCallbackDict, c)) callback(c, false);
    if (auto parent = parentOf(adType)) parent->InvokeAdFailedToLoad(c, message);
    // The banner test comes first, so a failed banner skips the unit lookup and is not reloaded
    // here.
    if (adType != AdType::BannerView && autoLoad(c)) reloadLater(c, adType);
}

void MAXAdsModule::onClosed(AdCategory c, AdType adType) {
    switch (adType) {
    case AdType::Interstitial: onInterstitialClosed(c); break;
    case AdType::RewardBasedVideo: onVideoClosed(c); break;
    default:
        // A banner close settles no callback and starts no reload.
        if (auto parent = parentOf(adType)) parent->InvokeAdClosed(c);
        break;
    }
}

void MAXAdsModule::onInterstitialClosed(AdCategory c) {
    // Reading the mark also clears it, so it is taken before the callback, which may start another
    // show. A marked failure gives displayed = false, and the caller receives (c, false).
    const bool displayed = !plugin->TakeDisplayFailure(c);
    if (auto callback = take(_lock, onClosedCallbackDict, c)) callback(c, displayed);
    if (auto parent = parentOf(AdType::Interstitial)) parent->InvokeAdClosed(c);
    // Passes no callback, so a load callback that is already waiting stays registered for this
    // load's result.
    if (autoLoad(c)) LoadInterstitialAd(c);
}

// Parks the close, then either finishes it at once or leaves that to a waiting routine. A failed
// display, a reward already recorded or a missing callback means there is nothing to wait for.
void MAXAdsModule::onVideoClosed(AdCategory c) {
    const bool displayed = !plugin->TakeDisplayFailure(c);
    bool waitForReward = false;
    {
        std::lock_guard lock(_lock);
        auto found = onVideoClosedCallbackDict.find(c);
        VideoAdCallback callback;
        if (found != onVideoClosedCallbackDict.end()) {
            callback = std::move(found->second);
            onVideoClosedCallbackDict.erase(found);
        }
        // A shown ad whose reward has not been reported yet waits a moment for it before the
        // close goes on, so that the caller's callback learns of a late reward.
        waitForReward = callback && displayed && !videoRewardedDict[c];
        // Parked under the same lock that read the reward flag, and also when no wait follows,
        // because finishVideoClose takes its data from here. The callback is moved only now, after
        // the test above has used it.
        pendingVideoCloses[c] = PendingVideoClose{std::move(callback), displayed};
    }
    if (waitForReward) {
        if (auto dispatcher = MAXAdsModuleBehaviour::Instance()) {
            // The lambda only calls the member coroutine, which keeps its own copies of the
            // category and the duration. Returning afterwards leaves the close to that routine;
            // without a dispatcher the close is finished directly below.
            dispatcher->StartRoutineOnGameThread([this, c] { return waitForLateReward(c, LateRewardSeconds); });
            return;
        }
    }
    finishVideoClose(c);
}
void MAXAdsModule::onRewarded(AdCategory c) {
    // The cast holds because parentOf returns the video listener for this ad type. The parent is
    // told before the flag is set, so a close released by this reward reaches the parent after the
    // reward itself. The lock comes later because parentOf takes it too.
    if (auto parent = std::static_pointer_cast<VideoAdListener>(parentOf(AdType::RewardBasedVideo))) parent->InvokeAdRewarded(c);
    std::lock_guard lock(_lock);
    videoRewardedDict[c] = true;
}

// Can be called from the close, the wait or a new show. The first caller erases the parked entry
// and does the work; a later one finds nothing and returns.
void MAXAdsModule::finishVideoClose(AdCategory c) {
    PendingVideoClose pending;
    bool rewarded;
    {
        std::lock_guard lock(_lock);
        auto found = pendingVideoCloses.find(c);
        if (found == pendingVideoCloses.end()) return;
        pending = std::move(found->second);
        pendingVideoCloses.erase(found);
        // Copied under the lock so that the callback runs without it: the callback may call back
        // into the module, which would deadlock on the held mutex.
        rewarded = videoRewardedDict[c];
    }
    // The close in its order: the caller's callback, the parent's close, the reload, the flag.
    if (pending.callback) pending.callback(c, pending.success, rewarded);
    if (auto parent = parentOf(AdType::RewardBasedVideo)) parent->InvokeAdClosed(c);
    if (autoLoad(c)) LoadRewardBasedVideoAd(c);
    std::lock_guard lock(_lock);
    videoRewardedDict[c] = false;
}

// Holds a parked close until a reward arrives or the time is up. With a close at 10.0 s and a
// one-second wait, a reward at 10.4 s gives the callback (c, true, true); with none, it gets (c,
// true, false) at about 11.0 s.
engine::Task<> MAXAdsModule::waitForLateReward(AdCategory c, float seconds) {
    // The close goes on when the wait ends, and also when the dispatcher's object goes during it
    // (its routines are destroyed with it); not once the module itself is gone.
    struct FinishOnExit {
        FinishOnExit(const std::shared_ptr<void>& lifetime, MAXAdsModule* owner, AdCategory category)
            : module(lifetime), self(owner), c(category) {}
        std::weak_ptr<void> module;
        MAXAdsModule* self;
        AdCategory c;
        ~FinishOnExit() {
            // Checked before self is used, since the raw pointer dangles once the module is
            // destroyed.
            if (module.expired()) return;
            // An exception leaving a destructor would end the process, so whatever a callback or
            // listener throws is logged here.
            try {
                self->finishVideoClose(c);
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("MAXAds: the close of a rewarded ad failed: ") + e.what());
            } catch (...) {
                engine::Debug::LogError("MAXAds: the close of a rewarded ad failed: unknown error");
            }
        }
    } finish(_lifetime, this, c);
    const float until = engine::Time::unscaledTime() + seconds;
    // The condition holds only plain values: it reads the module's lifetime through the frame.
    const std::weak_ptr<void>* module = &finish.module;
    co_await engine::WaitUntil([this, module, c, until] {
        // Must come first: the lock and the maps below belong to the module.
        if (module->expired()) return true;
        std::lock_guard lock(_lock);
        // Ends on a reward, on a close already finished by a new show, or on the deadline.
        return videoRewardedDict[c] || !pendingVideoCloses.count(c) || engine::Time::unscaledTime() >= until;
    });
}

// A load failure arrives on an SDK thread, so the routine is started from a dispatched step. There
// is no retry limit: a reload that fails comes back here and waits again.
void MAXAdsModule::reloadLater(AdCategory c, AdType adType) {
    MAXAdsModuleBehaviour::Dispatch([this, c, adType] {
        auto dispatcher = MAXAdsModuleBehaviour::Instance();
        if (!dispatcher) return;
        if (adType == AdType::Interstitial)
            dispatcher->StartRoutineOnGameThread([this, c] { return loadInterstitialAdWithWait(c, ReloadDelaySeconds); });
        else dispatcher->StartRoutineOnGameThread([this, c] { return loadRewardBasedVideoAdWithWait(c, ReloadDelaySeconds); });
    });
}

engine::Task<> MAXAdsModule::loadInterstitialAdWithWait(AdCategory c, float seconds) {
    // The delay takes whole milliseconds, so 3.0 s becomes 3000.
    co_await engine::Delay(static_cast<int>(seconds * 1000.0f), true);
    // Goes through the module's own load without a callback, so one stored during the delay is
    // kept and answered by this load.
    LoadInterstitialAd(c);
}

engine::Task<> MAXAdsModule::loadRewardBasedVideoAdWithWait(AdCategory c, float seconds) {
    co_await engine::Delay(static_cast<int>(seconds * 1000.0f), true);
    LoadRewardBasedVideoAd(c);
}

} // namespace Torvask
