#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/NativeUtils/NativeUtilsPlugin_Android.h"
#include "AndroidModulesFixture.h"
#include "Engine/Core/Application.h"

namespace android_modules_tests {
namespace {

class NativeUtilsAndroidThreads : public AndroidModulesTest {
protected:
    NativeUtilsAndroidThreads() {
        engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    ~NativeUtilsAndroidThreads() override { engine::Application::SetUrlOpener(nullptr); }
    std::vector<std::string> Signatures(const std::string& method) {
        std::vector<std::string> result;
        for (const auto& call : android->CallsTo(method)) result.push_back(call.signature);
        return result;
    }
    NativeUtilsPlugin_Android plugin;
    std::vector<std::string> opened;
};

TEST_F(NativeUtilsAndroidThreads, ScreenSizesDivideThePixelsByTheScaledDensity) {
    android->UpdateSettings([](auto& s) {
        s.widthPixels = 1080;
        s.heightPixels = 1920;
        s.scaledDensity = 3.0f;
        s.density = 2.0f;
    });
    EXPECT_FLOAT_EQ(plugin.GetWidth(), 360.0f);
    EXPECT_FLOAT_EQ(plugin.GetHeight(), 640.0f);
    EXPECT_FLOAT_EQ(plugin.GetScale(), 3.0f);
    EXPECT_EQ(android->CallsTo("getRealMetrics").size(), 3u);
    android->UpdateSettings([](auto& s) { s.sdkInt = 16; });
    plugin.GetScale();
    EXPECT_EQ(android->CallsTo("getMetrics").size(), 1u);
}

TEST_F(NativeUtilsAndroidThreads, TheReviewPromptIsBuiltOnTheUiThreadAndAnswersOnTheGameThread) {
    std::vector<bool> answers;
    plugin.OpenReviewDialog("com.vortane.runner", "Enjoying it?", "Rate us", "Rate", "Later", [&](bool ok) { answers.push_back(ok); });
    android->WaitForIdle();
    auto dialogs = android->Objects("android.app.AlertDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(android->CallsTo("show").at(0).thread, android->uiThreadId());
    EXPECT_EQ(std::get<std::string>(android->Peek(dialogs[0], "title")), "Enjoying it?");
    android->PressDialogButton(dialogs[0], -1);
    android->WaitForIdle();
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_THAT(opened, ElementsAre("https://play.google.com/store/apps/details?id=com.vortane.runner"));

    plugin.OpenReviewDialog("com.vortane.runner", "t", "m", "ok", "no", {});
    android->WaitForIdle();
    android->PressDialogButton(android->Objects("android.app.AlertDialog").back(), -1);
    Settle();
    EXPECT_EQ(opened.size(), 2u) << "without a callback the store page still opens";
}

TEST_F(NativeUtilsAndroidThreads, AnAlertHasOneButtonWithoutAListener) {
    plugin.Alert("Saved", "Your progress is safe.");
    android->WaitForIdle();
    auto dialog = android->Objects("android.app.AlertDialog").at(0);
    EXPECT_EQ(std::get<std::string>(android->Peek(dialog, "text-1")), "OK");
    EXPECT_TRUE(engine::android::IsNull(android->Peek(dialog, "button-1")));
    android->PressDialogButton(dialog, -1);
    android->WaitForIdle();
}

} // namespace
} // namespace android_modules_tests
