/*
 * Checks remote variables from the Java service up to the typed reads, and the inert plugin that
 * stands in where there is no SDK. Reads answer the caller's default until the SDK has started, so
 * most tests set the remote values, complete start-up and step a frame before reading. Text that
 * is not a number falls back to the default, while a number too large for its type, or a null
 * text, throws. The last tests cover delayed reports, a runtime that ends while one is pending,
 * and replacing the shared instance.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfig.h"
#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin_Stub.h"
#include "AndroidModulesFixture.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Errors/Exceptions.h"

namespace android_modules_tests {
namespace {

class RemoteConfigThreads : public AndroidModulesTest {
protected:
    // Initialize must come first, as it registers the listener that CompleteSdkStart answers; the
    // frame then runs what was waiting for start-up on the game thread.
    void StartSdk() {
        MAXAdsInitializer::Initialize();
        CompleteSdkStart();
        Frame();
    }
    void Remote(std::vector<std::pair<std::string, std::string>> variables) {
        sdks->UpdateSettings([&](auto& s) { s.remoteVariables = variables; });
    }
    MAXRemoteConfig config;
};

TEST_F(RemoteConfigThreads, BeforeTheSdkHasStartedEveryReadAnswersTheDefault) {
    Remote({{"lives", "3"}, {"hard", "true"}});
    EXPECT_EQ(config.GetIntVariableFromString("lives", 7), 7);
    // The remote value is also true, so this line alone could not tell it from the default; the
    // next one, with false, can.
    EXPECT_TRUE(config.GetBoolVariable("hard", true));
    EXPECT_FALSE(config.GetBoolVariable("hard", false));
    EXPECT_EQ(config.GetStringVariable("lives", "none"), "none");
    // The default must come without asking the Java service at all.
    EXPECT_TRUE(android->CallsTo("getString").empty());
}

TEST_F(RemoteConfigThreads, TypedReadsParseTheRemoteTextOrAnswerTheDefault) {
    Remote({{"lives", " -12 "}, {"plus", "+5"}, {"word", "seven"}, {"big", "99999999999"}, {"speed", "1.5"}, {"comma", "1,5"},
            {"flagUpper", "TRUE"}, {"flagMixed", "fAlSe"}, {"huge", "1e400"}});
    StartSdk();
    // Spaces around the number are accepted, as is the plus sign below.
    EXPECT_EQ(config.GetIntVariableFromString("lives", 7), -12);
    EXPECT_EQ(config.GetIntVariableFromString("plus", 7), 5);
    EXPECT_EQ(config.GetIntVariableFromString("word", 7), 7);
    EXPECT_EQ(config.GetIntVariableFromString("missing", 7), 7);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be written as one literal.
    EXPECT_EQ(config.GetIntVariableFromString("missing", -2147483647 - 1), -2147483647 - 1) << "the default's own text reads back";
    EXPECT_EQ(config.GetLongVariableFromString("big", 7), 99999999999);
    EXPECT_FLOAT_EQ(config.GetFloatVariableFromString("speed", 2.0f), 1.5f);
    // A comma is not a decimal point here, whatever the device's language, so "1,5" gives the
    // default and not 1 or 1.5.
    EXPECT_FLOAT_EQ(config.GetFloatVariableFromString("comma", 2.0f), 2.0f);
    // Compared exactly, not with EXPECT_FLOAT_EQ: a default passed through text must come back
    // without losing a digit.
    EXPECT_EQ(config.GetFloatVariableFromString("missing", 0.1f), 0.1f);
    EXPECT_EQ(config.GetDoubleVariableFromString("missing", 1.0 / 3.0), 1.0 / 3.0);
    EXPECT_TRUE(config.GetBoolVariableFromString("flagUpper", false));
    EXPECT_FALSE(config.GetBoolVariableFromString("flagMixed", true));
    // "seven" is neither true nor false in any letter case, so the default stands.
    EXPECT_TRUE(config.GetBoolVariableFromString("word", true));
    EXPECT_EQ(config.GetStringVariable("word", "x"), "seven");
    EXPECT_EQ(config.GetStringVariable("missing", "x"), "x");
}

TEST_F(RemoteConfigThreads, ANumberBeyondItsTypeOrAnAbsentTextIsAnErrorForTheCaller) {
    // 99999999999 exceeds a 32-bit integer, 1e400 exceeds a double, and 1e39 exceeds a float
    // (about 3.4e38) but fits a double.
    Remote({{"big", "99999999999"}, {"huge", "1e400"}, {"wide", "1e39"}});
    StartSdk();
    // Caught by hand because the message is checked too: it must name the variable and quote its
    // text.
    try {
        config.GetIntVariableFromString("big", 7);
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Remote variable 'big' (\"99999999999\") is out of the range of a 32-bit integer"));
    }
    EXPECT_THROW(config.GetDoubleVariableFromString("huge", 4.0), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(config.GetFloatVariableFromString("wide", 4.0f), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(config.GetDoubleVariableFromString("wide", 4.0), 1e39);

    // From here the service answers null, which is an error and not a reason to use the default.
    android->SetAnswer("com.applovin.sdk.AppLovinVariableService", "getString", JavaValue{});
    EXPECT_THROW(config.GetIntVariableFromString("big", 7), engine::ArgumentNullException);
    EXPECT_THROW(config.GetBoolVariableFromString("big", true), engine::ArgumentNullException);
}

TEST_F(RemoteConfigThreads, TheInertPluginReportsAnEmptyListAfterItsDelay) {
    MAXAdsInitializer::Initialize();
    CompleteSdkStart();
    Frame();
    // The SDK is already started, so the load is not held back and the 50 ms delay is the plugin's
    // own.
    MAXRemoteConfig inert(std::make_unique<MAXRemoteConfigPlugin_Stub>(std::chrono::milliseconds(50)));
    std::vector<std::vector<std::string>> reports;
    inert.OnVariableUpdate.Subscribe([&](const std::vector<std::string>& keys) { reports.push_back(keys); });
    inert.LoadVariables();
    EXPECT_TRUE(reports.empty());
    // Polls for at least a second, far beyond the delay, and stops at the first report; the report
    // needs a frame to arrive.
    for (int i = 0; i < 200 && reports.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frame();
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].empty());
    // Even an empty report sets the fetched marker.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MAXRemoteConfig::prefKey), 1);
    EXPECT_EQ(inert.GetIntVariableFromString("lives", 7), 7);
}

TEST_F(RemoteConfigThreads, TheInertPluginsReportToARuntimeThatHasGoneIsDroppedAndLaterLoadsStillReport) {
    MAXRemoteConfigPlugin_Stub stub(std::chrono::milliseconds(30));
    std::atomic<int> reports{0};
    stub.OnVariableUpdate().Subscribe([&](const std::vector<std::string>&) { ++reports; });
    {
        testing_support::TempFolder otherData;
        // While it lives, this is the runtime the load below reports to. It is declared after its
        // folder, so it ends before the folder is removed.
        engine::Runtime other(testing_support::OptionsFor(otherData.path()));
        stub.LoadVariables(); // reports to `other`, which ends during the wait
    }
    // Twice the plugin's delay, so the report has come due before the frame that must not deliver
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Frame();
    EXPECT_EQ(reports, 0);

    // Two loads in a row must not merge into one report, nor may the dropped one block them.
    stub.LoadVariables();
    stub.LoadVariables();
    for (int i = 0; i < 200 && reports < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frame();
    }
    EXPECT_EQ(reports, 2) << "each load reports once";
}

TEST_F(RemoteConfigThreads, InitializeReplacesTheInstance) {
    EXPECT_EQ(MAXRemoteConfig::Instance(), nullptr);
    MAXRemoteConfig::Initialize();
    // Kept for comparison only and never dereferenced, since the next Initialize replaces the
    // object.
    auto* first = MAXRemoteConfig::Instance();
    MAXRemoteConfig::Initialize();
    EXPECT_NE(MAXRemoteConfig::Instance(), first);
    EXPECT_NE(MAXRemoteConfig::Instance(), nullptr);
}

} // namespace
} // namespace android_modules_tests
