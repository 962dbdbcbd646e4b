/*
 * Checks how AppConfig and AudioConfig are read from JSON assets and what happens when an asset or
 * a field is wrong. Instance() loads from the current runtime's assets and keeps the result, while
 * FromJson turns a parsed document straight into a config. A missing or malformed asset gives null
 * and a bad field falls back to its code default, and the tests look for the matching log entries.
 * Tests that write their own assets call UseOwnAssets first.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Managers/Config/AppConfig.h"
#include "Managers/Config/AudioConfig.h"
#include "Managers/GeneratedScripts/AdCategory.h"
#include "ServiceKitTest.h"
#include "Managers/Config/ConfigAssetTesting.h"

namespace config_tests {

using Torvask::AppConfig;
using Torvask::AudioConfig;

/// A runtime over a throw-away assets folder, current while the test runs.
class ConfigAssets : public kit_testing::ServiceKitTest {
protected:
    // Only the assets folder differs from the fixture's options; the data folder stays the same.
    // Instance() has to be called after this, or it would read the fixture's assets.
    void UseOwnAssets() {
        auto options = testing_support::OptionsFor(data.path());
        options.assetsPath = assets.path();
        ownRuntime = std::make_unique<engine::Runtime>(options);
    }
    ~ConfigAssets() override { ownRuntime.reset(); }

    testing_support::TempFolder assets;
    std::unique_ptr<engine::Runtime> ownRuntime;
};

TEST_F(ConfigAssets, RecordsMadeInCodeCarryTheCodeDefaults) {
    const AppConfig::MAXAdsAdUnitConfig unit;
    EXPECT_EQ(unit.Category, "");
    EXPECT_EQ(unit.AdType, Torvask::AdType::BannerView);
    EXPECT_EQ(unit.AdSize, Torvask::BannerAdSize::Size_Banner);
    EXPECT_TRUE(unit.AutoLoad);
    EXPECT_EQ(unit.AdUnitId, "");

    const AppConfig::AdManagerConfig ads;
    EXPECT_TRUE(ads.AudioMute);
    EXPECT_EQ(ads.InterstitialAdIntervalTimeSec, 0);
    EXPECT_TRUE(ads.UpdateIntervalWhenPlayingVideoAd);

    const AppConfig::PrivacySettingConfig privacy;
    EXPECT_TRUE(privacy.GDPREnabled);
    EXPECT_EQ(privacy.GDPRConsentModuleClass, "Torvask.GDPRConsentMAXAdsModule");

    const AudioConfig audio;
    EXPECT_TRUE(audio.CreateAudioListener);
    EXPECT_TRUE(audio.BGM.AudioList.empty());
}

TEST_F(ConfigAssets, TheGamesAssetsLoadOnceAndAreShared) {
    auto config = AppConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(AppConfig::Instance(), config);
    ASSERT_EQ(config->MAXAds.Current().AdUnitList.size(), 2u);
    for (const auto& unit : config->MAXAds.Current().AdUnitList)
        EXPECT_TRUE(Torvask::ParseAdCategory(unit.Category)) << unit.Category;
    EXPECT_EQ(config->MAXAds.Android.AdUnitList[1].AdType, Torvask::AdType::Interstitial);
    // A field that does not fit is logged as an error and replaced by its default, so a count of 0
    // shows that the game's own AppConfig was accepted as written.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    Torvask::ConfigAssetTesting::Reset<AppConfig>();
    EXPECT_NE(AppConfig::Instance(), config); // loaded afresh once the cached one is gone

    ASSERT_NE(AudioConfig::Instance(), nullptr);
    EXPECT_EQ(AudioConfig::Instance(), AudioConfig::Instance());
}

// A missing AppConfig is logged as an error, a missing AudioConfig also as a warning that defaults
// apply. The failed lookup is not remembered: once the file exists, the next Instance() loads it
// without a reset.
TEST_F(ConfigAssets, AMissingAssetIsReportedAndLoadedOnceItExists) {
    UseOwnAssets();
    EXPECT_EQ(AppConfig::Instance(), nullptr);
    EXPECT_EQ(AudioConfig::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'AppConfig' not found"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'AudioConfig' is unavailable; the code defaults apply"));

    WriteResource(assets.path(), "AppConfig", R"({"IOSAppID": "later"})");
    auto config = AppConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->IOSAppID, "later");
}

TEST_F(ConfigAssets, AMalformedAssetIsReportedAndGivesNoAsset) {
    UseOwnAssets();
    WriteResource(assets.path(), "AppConfig", R"({"AdManager": {)");
    WriteResource(assets.path(), "AudioConfig", R"([1, 2])");

    EXPECT_EQ(AppConfig::Instance(), nullptr);
    EXPECT_EQ(AudioConfig::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'AppConfig'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'AudioConfig' is not a JSON object"));
}

TEST_F(ConfigAssets, AMalformedAssetIsReportedByPositionNeverByItsText) {
    UseOwnAssets();
    struct Case {
        const char* json;
        const char* position;
    };
    // Columns count from 1. The first text is 42 characters long, so its end is column 43. In the
    // second, 22 characters precede the bare word, which starts at column 23. In the third, 1e999
    // fills columns 40 to 44 and the last of them is reported.
    const Case cases[] = {
        {R"({"MAXAds": {"AppLovinSdkKey": "sk-3f9a2c7e)", "line 1, column 43"}, // cut off inside the key
        {"{\n  \"MAXAds\": {\n    \"AppLovinSdkKey\": sk-3f9a2c7e\n}", "line 3, column 23"}, // a bare word
        {R"({"AppLovinSdkKey": "sk-3f9a2c7e", "n": 1e999})", "line 1, column 44"}, // a number out of range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        log.Clear();
        WriteResource(assets.path(), "AppConfig", c.json);
        EXPECT_EQ(AppConfig::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("AppConfig.json) is malformed JSON at ") + c.position));
        // The JSON library's own error text quotes what it last read, which here can include the
        // key, so the log may carry the position but not that text.
        for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("3f9a2c7e"), std::string::npos) << entry.message;
    }
}

TEST_F(ConfigAssets, ABadFieldIsNamedAndKeepsItsDefaultWhileTheOthersLoad) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Values are not converted: 0 is no bool and 1.5 no integer. 3000000000 is above 2147483647,
    // the largest 32-bit signed value. List positions in the field path count from 0, so the 7 in
    // second place is AdUnitList[1].
    const Case cases[] = {
        {R"({"AdManager": {"AudioMute": "yes", "InterstitialAdIntervalTimeSec": 5}})", "AdManager.AudioMute"},
        {R"({"AdManager": {"InterstitialAdIntervalTimeSec": 1.5}})", "AdManager.InterstitialAdIntervalTimeSec"},
        {R"({"AdManager": {"InterstitialAdIntervalTimeSec": 3000000000}})", "AdManager.InterstitialAdIntervalTimeSec"},
        {R"({"PrivacySetting": {"GDPREnabled": 0}})", "PrivacySetting.GDPREnabled"},
        {R"({"PrivacySetting": ["off"]})", "PrivacySetting"},
        {R"({"MAXAds": {"Android": {"AdUnitList": {"Category": "Banner"}}}})", "MAXAds.Android.AdUnitList"},
        {R"({"MAXAds": {"Android": {"AdUnitList": [{"Category": "Banner"}, 7]}}})", "MAXAds.Android.AdUnitList[1]"},
        {R"({"MAXAds": {"Android": {"AdUnitList": [{"AdType": "Video"}]}}})", "MAXAds.Android.AdUnitList[0].AdType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        log.Clear();
        const AppConfig config = AppConfig::FromJson(nlohmann::json::parse(c.json));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("Configuration 'AppConfig', field '") + c.field + "'"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the code default applies"));
        // These two hold in each case, because the field is either absent or part of what was
        // rejected, and its default is true.
        EXPECT_TRUE(config.AdManager.AudioMute);
        EXPECT_TRUE(config.PrivacySetting.GDPREnabled);
    }

    const AppConfig partly = AppConfig::FromJson(nlohmann::json::parse(cases[0].json));
    EXPECT_EQ(partly.AdManager.InterstitialAdIntervalTimeSec, 5);
    // Case 6 is the list with the 7 in it. The bad entry becomes a record of defaults instead of
    // being dropped, so the list keeps 2 entries and positions do not shift.
    const AppConfig units = AppConfig::FromJson(nlohmann::json::parse(cases[6].json));
    ASSERT_EQ(units.MAXAds.Android.AdUnitList.size(), 2u);
    EXPECT_EQ(units.MAXAds.Android.AdUnitList[0].Category, "Banner");
    EXPECT_EQ(units.MAXAds.Android.AdUnitList[1].AdType, Torvask::AdType::BannerView);
}

// The setting is removed first, since the machine may already define it. After it is set, the
// cached config has to be reset, or Instance() would go on returning the one with the empty key.
TEST_F(ConfigAssets, TheSdkKeyComesFromTheDeploymentSettingAndIsNeverLogged) {
    const char* secret = "k3y_for_tests_only_0123456789";
    ::unsetenv(AppConfig::MAXAdsConfig::SdkKeySetting);
    EXPECT_EQ(AppConfig::Instance()->MAXAds.AppLovinSdkKey, ""); // the committed asset holds no key

    ::setenv(AppConfig::MAXAdsConfig::SdkKeySetting, secret, 1);
    Torvask::ConfigAssetTesting::Reset<AppConfig>();
    EXPECT_EQ(AppConfig::Instance()->MAXAds.AppLovinSdkKey, secret);
    AppConfig::FromJson(nlohmann::json::parse(R"({"MAXAds": {"AppLovinSdkKey": 12}})"));
    ::unsetenv(AppConfig::MAXAdsConfig::SdkKeySetting);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MAXAds.AppLovinSdkKey"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
}

// A clip that cannot be loaded stays in the list as null, so positions remain as configured and
// users of the list must allow for null. The second entry fails for another reason: 3 is not a
// path string.
TEST_F(ConfigAssets, AudioClipsThatCannotLoadAreNamedAndKeepTheirPlace) {
    const AudioConfig config = AudioConfig::FromJson(
        nlohmann::json::parse(R"({"CreateAudioListener": false, "BGM": {"AudioList": ["Sounds/none-such", 3]}})"));

    EXPECT_FALSE(config.CreateAudioListener);
    ASSERT_EQ(config.BGM.AudioList.size(), 2u);
    EXPECT_EQ(config.BGM.AudioList[0], nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Configuration 'AudioConfig', field 'BGM.AudioList[0]'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Configuration 'AudioConfig', field 'BGM.AudioList[1]'"));
}

// Pins the numeric values as well as the names. Text that matches no name exactly, such as banner
// in lower case, gives nullopt and not a default category.
TEST(AdCategoryNames, NamesAndValuesMatchWithExactCase) {
    EXPECT_EQ(static_cast<int>(Torvask::AdCategory::Banner), 0);
    EXPECT_EQ(static_cast<int>(Torvask::AdCategory::Interstitial), 1);
    EXPECT_EQ(Torvask::ParseAdCategory("Interstitial"), Torvask::AdCategory::Interstitial);
    EXPECT_EQ(Torvask::AdCategoryName(Torvask::AdCategory::Banner), "Banner");
    EXPECT_EQ(Torvask::ParseAdCategory("banner"), std::nullopt);
    EXPECT_EQ(Torvask::ParseAdCategory(""), std::nullopt);
}

} // namespace config_tests
