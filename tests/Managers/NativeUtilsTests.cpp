/*
 * Checks that NativeUtils answers from the engine's application and screen facilities. The fixture
 * starts a runtime with a known identity, language and screen, and collects addresses given to the
 * opener instead of opening them. Dialogs and haptics are expected to return without any effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Managers/NativeUtils/NativeUtils.h"
#include "Support/RuntimeFixture.h"

using namespace Torvask;

namespace {

// A runtime that reports a known application and screen, with the address opener recorded.
class NativeUtilsTest : public ::testing::Test {
protected:
    NativeUtilsTest() {
        auto options = testing_support::OptionsFor(data.path());
        options.identifier = "com.example.slasher";
        options.version = "2.3.4";
        options.systemLanguage = "Japanese";
        options.screenWidth = 1080;
        options.screenHeight = 1920;
        runtime = std::make_unique<engine::Runtime>(options);
        engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // The opener captures this fixture and is set through a static call, so it has to be removed
    // before the fixture is gone.
    ~NativeUtilsTest() override { engine::Application::SetUrlOpener(nullptr); }

    // Declared before the runtime: members are destroyed in reverse order, so the folder outlives
    // the runtime that uses it.
    testing_support::TempFolder data;
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(NativeUtilsTest, AnswersFromTheEnginesApplicationFacilities) {
    EXPECT_EQ(NativeUtils::GetDataDirectory(), data.path().string());
    EXPECT_EQ(NativeUtils::GetCacheDirectory(), (data.path() / "cache").string());
    EXPECT_EQ(NativeUtils::GetVersion(), "2.3.4");
    EXPECT_EQ(NativeUtils::GetBuildNumber(), "2.3.4"); // no build number of its own here
    EXPECT_EQ(NativeUtils::GetWidth(), 1080.0f);
    EXPECT_EQ(NativeUtils::GetHeight(), 1920.0f);
    EXPECT_EQ(NativeUtils::GetScale(), 1.0f);
    EXPECT_EQ(NativeUtils::GetSafeAreaTop(), 0.0f);
    EXPECT_EQ(NativeUtils::GetSafeAreaBottom(), 0.0f);
    EXPECT_EQ(NativeUtils::GetLanguage(), "Japanese");
    EXPECT_FALSE(NativeUtils::IsHapticFeedbackSupported());
    // The size is read on each call, so the width changes from 1080 to 720 without a restart.
    engine::Screen::SetSize(720, 1280);
    EXPECT_EQ(NativeUtils::GetWidth(), 720.0f);
}

TEST_F(NativeUtilsTest, WebPagesAndTheStorePageOpenThroughTheEngine) {
    NativeUtils::ShowWebView("https://example.com/terms");
    NativeUtils::OpenReview();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/terms",
                                                "https://play.google.com/store/apps/details?id=com.example.slasher"}));
}

TEST_F(NativeUtilsTest, DialogsAndHapticsDoNothingWithoutNativeServices) {
    bool answered = false;
    NativeUtils::OpenReviewDialog("Enjoying it?", "Rate us", "OK", "Later", [&](bool) { answered = true; });
    NativeUtils::Alert("Title", "Message");
    NativeUtils::HapticFeedback(NativeUtils::FeedbackType::Selection);
    NativeUtils::HapticFeedback(static_cast<NativeUtils::FeedbackType>(7));
    // The callback is not called even with false, so code must not wait for an answer here.
    EXPECT_FALSE(answered);
    EXPECT_TRUE(opened.empty());
}
