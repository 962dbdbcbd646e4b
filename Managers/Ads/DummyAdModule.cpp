/*
 * Acts as an ad back end that has no ads. Loads and full-screen shows answer false before the call
 * returns, so a caller waiting for its callback is not left hanging.
 */
#include "Managers/Ads/DummyAdModule.h"

namespace Torvask {

void DummyAdModule::LoadBannerAd(AdCategory category, AdCallback callback) {
    if (callback) callback(category, false);
}

void DummyAdModule::LoadInterstitialAd(AdCategory category, AdCallback callback) {
    if (callback) callback(category, false);
}

void DummyAdModule::ShowInterstitialAd(AdCategory category, AdCallback callback) {
    if (callback) callback(category, false);
}

void DummyAdModule::LoadRewardBasedVideoAd(AdCategory category, AdCallback callback) {
    if (callback) callback(category, false);
}

void DummyAdModule::ShowRewardBasedVideoAd(AdCategory category, VideoAdCallback callback) {
    if (callback) callback(category, false, false);
}

// Gives a fresh default record, never null, so a null check does not reveal an unconfigured
// category.
std::shared_ptr<const AppConfig::AdUnitConfig> DummyAdModule::GetAdUnitConfig(AdCategory) {
    return std::make_shared<const AppConfig::AdUnitConfig>();
}

} // namespace Torvask
