/*
 * Stands between the game and the ad module, and holds requests back until consent is known. Until
 * OnInitialize sets _initialized, banner commands collect per category in a waiting list, while
 * full-screen requests are answered false. OnInitialize connects the event hubs, starts the
 * interstitial interval and replays the list; later calls go straight to the module. Loads that
 * carry a callback pass through TrackLoad, which keeps one pending answer per kind and category.
 * Two disable sets, one of kinds and one of categories, gate the load and show requests.
 */
#include "Managers/Ads/AdManager.h"

#include <algorithm>
#include <chrono>

#include "Managers/Analytics/AnalyticsManager.h"
#include "Managers/Audio/AudioManager.h"
#include "Managers/Consent/GDPRConsentManager.h"

namespace Torvask {
namespace {
// Used both for the tick length in Now and for turning the configured seconds into ticks, so the
// two sides of the interval check share one unit.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// The interval must not go wrong when the user sets the wall clock back.
static_assert(std::chrono::steady_clock::is_steady);

// Returns a copy, so callers hold no reference into the config; with no config instance the
// defaults apply.
AppConfig::AdManagerConfig Settings() {
    const auto config = AppConfig::Instance();
    return config ? config->AdManager : AppConfig::AdManagerConfig{};
}

void PauseMusic() {
    if (auto* audio = AudioManager::Instance()) audio->PauseBGM();
}

void ResumeMusic() {
    if (auto* audio = AudioManager::Instance()) audio->ResumeBGM();
}
} // namespace

std::int64_t AdManager::Now() {
    if (const auto& clock = ClockOverride()) return clock();
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    // The cast drops fractions of a tick: 1.5 seconds on the clock gives 15,000,000.
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

AdManager::Clock& AdManager::ClockOverride() {
    static Clock clock;
    return clock;
}

void AdManager::init() {
    // Either decision starts the module; a refusal only changes the status passed on. The base
    // init comes first, so the status reaches a module that has already been started.
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) {
        ModuleManagerBase::init();
        Module()->SetPrivacyStatus(status);
    });
}

void AdManager::OnInitialize() {
    Module()->SetBannerAdListener(BannerAdListener);
    Module()->SetInterstitialAdListener(InterstitialAdListener);
    Module()->SetRewardBasedVideoAdListener(RewardBasedVideoAdListener);
    // Set before the replay below: a load callback that calls back into this manager then reaches
    // the module instead of adding to the waiting list while it is being iterated.
    _initialized = true;

    const std::pair<AdListener*, AdType> hubs[] = {{BannerAdListener.get(), AdType::BannerView},
                                                   {InterstitialAdListener.get(), AdType::Interstitial},
                                                   {RewardBasedVideoAdListener.get(), AdType::RewardBasedVideo}};
    for (auto [hub, type] : hubs) {
        // The kind is captured by value because the hubs array is gone by the time an event fires.
        hub->OnAdOpening.Subscribe([type = type](AdCategory) {
            if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdImpression(type);
        });
        hub->OnAdLeavingApplication.Subscribe([type = type](AdCategory) {
            if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdClick(type);
        });
    }

    // The interval counts from the start as well, so the first interstitial also has to wait it
    // out.
    UpdateInterstitialIntervalTime();

    for (auto& [category, status] : _waitingBannerStatusDict) {
        // Replayed loads go through TrackLoad like live ones, so a later load of the same category
        // can still replace them and answer them false.
        if (status.IsLoad) Module()->LoadBannerAd(category, TrackLoad(AdType::BannerView, category, status.LoadCallback));
        if (status.IsShow) Module()->ShowBannerAd(category);
        if (status.IsShowBack) Module()->ShowBannerBack(category, status.BackColor);
        if (status.PositionType == WaitingBannerPositionType::PositionAlignment)
            Module()->SetBannerAdPosition(category, status.Position);
        else if (status.PositionType == WaitingBannerPositionType::PositionXY)
            Module()->SetBannerAdPosition(category, status.x, status.y);
    }
    _waitingBannerStatusDict.clear();
}

void AdManager::PendingLoad::Answer(AdCategory category, bool success) {
    // The module and a replacing load may answer at the same moment on different threads. The
    // atomic exchange lets one of them through; a late answer from the module is dropped here.
    if (answered.exchange(true)) return;
    AdCallback answer = std::move(callback); // only the first answer gets here
    if (answer) answer(category, success);
}

AdCallback AdManager::TrackLoad(AdType type, AdCategory category, AdCallback callback) {
    if (!callback) return {}; // a load without a callback leaves the waiting one to the module
    auto pending = std::make_shared<PendingLoad>();
    pending->callback = std::move(callback);
    // The new load takes the map slot before the old one is answered, so a callback that starts
    // another load finds the current entry. Example: load A waits for a banner category and load B
    // arrives; A gets false, B stays pending, and a later module answer to A has no effect.
    if (auto replaced = std::exchange(_pendingLoads[{type, category}], pending)) replaced->Answer(category, false);
    return [pending](AdCategory answered, bool success) { pending->Answer(answered, success); };
}

bool AdManager::IsDisabled(AdType type, AdCategory category) const {
    // The two sets are independent: a category disabled on its own stays disabled after its kind
    // is enabled again, and the other way round.
    return _disableAdTypes.count(type) != 0 || _disableAdCategories.count(category) != 0;
}

// Finds or creates the record for a category. The reference is valid only until another category
// is added, since the vector may then reallocate.
AdManager::WaitingBannerStatus& AdManager::Waiting(AdCategory category) {
    auto it = std::find_if(_waitingBannerStatusDict.begin(), _waitingBannerStatusDict.end(),
                           [category](const auto& entry) { return entry.first == category; });
    if (it != _waitingBannerStatusDict.end()) return it->second;
    return _waitingBannerStatusDict.emplace_back(category, WaitingBannerStatus{}).second;
}

void AdManager::LoadBannerAd(AdCategory category, AdCallback callback) {
    if (IsDisabled(AdType::BannerView, category)) {
        if (callback) callback(category, false);
        return;
    }
    if (_initialized) {
        Module()->LoadBannerAd(category, TrackLoad(AdType::BannerView, category, std::move(callback)));
        return;
    }
    auto& waiting = Waiting(category);
    // The new request is stored in full before the replaced callback runs, because that callback
    // may call in again and grow the list, which would leave the waiting reference dangling.
    AdCallback replaced = std::exchange(waiting.LoadCallback, std::move(callback));
    waiting.IsLoad = true;
    if (replaced) replaced(category, false);
}

void AdManager::ShowBannerAd(AdCategory category) {
    if (IsDisabled(AdType::BannerView, category)) return;
    if (_initialized) Module()->ShowBannerAd(category);
    else Waiting(category).IsShow = true;
}

// Works for disabled banners too: DisableAds marks the kind or category first and hides
// afterwards, so a check here would drop that hide. Before the start, only the show is withdrawn;
// a recorded load remains.
void AdManager::HideBannerAd(AdCategory category) {
    if (_initialized) Module()->HideBannerAd(category);
    else Waiting(category).IsShow = false;
}

void AdManager::SetBannerAdPosition(AdCategory category, BannerAdPosition position) {
    if (_initialized) {
        Module()->SetBannerAdPosition(category, position);
        return;
    }
    auto& waiting = Waiting(category);
    waiting.PositionType = WaitingBannerPositionType::PositionAlignment;
    waiting.Position = position;
}

void AdManager::SetBannerAdPosition(AdCategory category, int x, int y) {
    if (_initialized) {
        Module()->SetBannerAdPosition(category, x, y);
        return;
    }
    auto& waiting = Waiting(category);
    // One position type is kept per category, so the last call before the start decides, whether
    // it gave an alignment or coordinates.
    waiting.PositionType = WaitingBannerPositionType::PositionXY;
    waiting.x = x;
    waiting.y = y;
}

void AdManager::ShowBannerBack(AdCategory category, engine::Color color) {
    if (IsDisabled(AdType::BannerView, category)) return;
    if (_initialized) {
        Module()->ShowBannerBack(category, color);
    } else {
        auto& waiting = Waiting(category);
        waiting.IsShowBack = true;
        waiting.BackColor = color;
    }
    // Remembered before and after the start alike, for the overload without a colour; until a
    // colour is given, that one uses white.
    _bannerBackColor = color;
}

void AdManager::ShowBannerBack(AdCategory category) { ShowBannerBack(category, _bannerBackColor); }

void AdManager::HideBannerBack(AdCategory category) {
    if (IsDisabled(AdType::BannerView, category)) return;
    if (_initialized) Module()->HideBannerBack(category);
    else Waiting(category).IsShowBack = false;
}

void AdManager::LoadInterstitialAd(AdCategory category, AdCallback callback) {
    // Unlike banners, nothing is recorded before the start, so the caller has to ask again later.
    if (!IsDisabled(AdType::Interstitial, category) && _initialized)
        Module()->LoadInterstitialAd(category, TrackLoad(AdType::Interstitial, category, std::move(callback)));
    else if (callback) callback(category, false);
}

void AdManager::ShowInterstitial(AdCategory category, AdCallback callback) {
    const auto settings = Settings();
    // Widened to 64 bits before multiplying: from 215 seconds on, the tick count exceeds a signed
    // 32-bit integer. A setting of 30 gives 300,000,000 ticks, so a show 29 seconds after the last
    // restart is refused and one at 30 is allowed.
    const std::int64_t interval = static_cast<std::int64_t>(settings.InterstitialAdIntervalTimeSec) * kTicksPerSecond;
    const bool allowed = _initialized && !IsDisabled(AdType::Interstitial, category) && Now() - _prevAdShowTime >= interval;
    if (!allowed) {
        if (callback) callback(category, false);
        return;
    }
    // Pauses only when an ad is ready, so a show that fails at once does not cut the music.
    if (Module()->IsInterstitialAdLoaded(category) && settings.AudioMute) PauseMusic();
    Module()->ShowInterstitialAd(category, [this, callback = std::move(callback)](AdCategory shown, bool success) {
        if (Settings().AudioMute) ResumeMusic();
        if (callback) callback(shown, success);
        // Runs after the caller's callback and whatever the outcome, so a failed show restarts the
        // interval too.
        UpdateInterstitialIntervalTime();
    });
}

bool AdManager::IsInterstitialAdLoaded(AdCategory category) {
    return _initialized && Module()->IsInterstitialAdLoaded(category);
}

void AdManager::LoadRewardBasedVideoAd(AdCategory category, AdCallback callback) {
    if (!IsDisabled(AdType::RewardBasedVideo, category) && _initialized)
        Module()->LoadRewardBasedVideoAd(category, TrackLoad(AdType::RewardBasedVideo, category, std::move(callback)));
    else if (callback) callback(category, false);
}

void AdManager::ShowRewardBasedVideoAd(AdCategory category, VideoAdCallback callback) {
    if (!_initialized || IsDisabled(AdType::RewardBasedVideo, category)) {
        if (callback) callback(category, false, false);
        return;
    }
    if (Module()->IsRewardBasedVideoAdLoaded(category) && Settings().AudioMute) PauseMusic();
    Module()->ShowRewardBasedVideoAd(category, [this, callback = std::move(callback)](AdCategory shown, bool success, bool rewarded) {
        const auto settings = Settings();
        if (settings.AudioMute) ResumeMusic();
        if (callback) callback(shown, success, rewarded);
        // A rewarded video pushes back the next interstitial only when the setting asks for it.
        if (settings.UpdateIntervalWhenPlayingVideoAd) UpdateInterstitialIntervalTime();
    });
}

bool AdManager::IsRewardBasedVideoAdLoaded(AdCategory category) {
    return _initialized && Module()->IsRewardBasedVideoAdLoaded(category);
}

std::shared_ptr<const AppConfig::AdUnitConfig> AdManager::GetAdUnitConfig(AdCategory category) {
    return _initialized ? Module()->GetAdUnitConfig(category) : nullptr;
}

BannerViewSize AdManager::GetBannerViewSize(AdCategory category) { return Module()->GetBannerViewSize(category); }

void AdManager::DisableAds(const std::vector<AdType>& types) {
    for (AdType type : types) {
        // Marked before hiding, so new loads and shows are already refused. Only banners need
        // hiding; full-screen kinds are refused at their next request.
        _disableAdTypes.insert(type);
        if (type == AdType::BannerView)
            for (AdCategory category : Module()->GetAdCategories(AdType::BannerView)) HideBannerAd(category);
    }
}

void AdManager::DisableAds(const std::vector<AdCategory>& categories) {
    for (AdCategory category : categories) {
        _disableAdCategories.insert(category);
        const auto unit = Module()->GetAdUnitConfig(category);
        // A category without a unit is still blocked, but has no banner to hide.
        if (unit && unit->AdType == AdType::BannerView) HideBannerAd(category);
    }
}

void AdManager::EnableAds(const std::vector<AdType>& types) {
    for (AdType type : types) _disableAdTypes.erase(type);
}

void AdManager::EnableAds(const std::vector<AdCategory>& categories) {
    for (AdCategory category : categories) _disableAdCategories.erase(category);
}

void AdManager::UpdateInterstitialIntervalTime() { _prevAdShowTime = Now(); }

} // namespace Torvask
