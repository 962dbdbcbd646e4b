/*
 * Checks how the consent module turns the ad SDK's start-up report and its consent dialog into
 * EEAStatus and PrivacyStatus answers. The tests fire the SDK's callbacks by hand on the SDK
 * thread and then step frames, because an answer produced there is handed over on the game thread.
 * The last test turns automatic callbacks on and goes through GDPRConsentManager instead, from
 * creating the module to storing the decision.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsModule.h"
#include "AndroidModules/MAXConsent/GDPRConsentMAXAdsPlugin_Stub.h"
#include "AndroidModules/MAXSdk/MAXAdsInitializer.h"
#include "AndroidModulesFixture.h"
#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Core/PlayerPrefs.h"
#include "Managers/Consent/GDPRConsentManager.h"
#include "Managers/Consent/GDPRConsentModuleRegistry.h"

namespace android_modules_tests {
namespace {

class ConsentModuleTest : public AndroidModulesTest {
protected:
    // The dismiss report carries no answer, so a test that wants a particular one calls SetConsent
    // first. ShowConsentDialog must have run, or there is no listener to fire.
    void Dismiss() {
        auto listener = LastProxy("com.applovin.sdk.AppLovinUserService$OnConsentDialogDismissListener");
        OnSdkThread([this, listener] { android->FireProxy(listener, "onDismiss"); });
    }
    // Stores the user's choice where the module reads it after the dialog closes, standing in for
    // a tap on the dialog.
    void SetConsent(bool consent) {
        auto activity = engine::android::AndroidBridge::CurrentActivity();
        OnSdkThread([activity, consent] {
            engine::android::JavaClass("com.applovin.sdk.AppLovinPrivacySettings").CallStatic("setHasUserConsent", consent, activity);
        });
    }
    GDPRConsentMAXAdsModule module;
};

TEST_F(ConsentModuleTest, EeaStatusAnswersOnceAfterStartUpOrAtOnceWhenTheSdkIsUp) {
    module.Initialize();
    std::vector<EEAStatus> answers;
    module.GetEEAStatus([&](EEAStatus e) { answers.push_back(e); });
    CompleteSdkStart("APPLIES");
    // CompleteSdkStart has already waited for the SDK thread, so an empty list means the answer is
    // queued for a frame, not merely late.
    EXPECT_TRUE(answers.empty());
    Frame();
    ASSERT_EQ(answers, std::vector<EEAStatus>{EEAStatus::InEEA});
    // Extra frames would bring out a repeated answer. The second request is then checked with no
    // frame in between, which shows that it answers inside the call.
    Frames(3);
    module.GetEEAStatus([&](EEAStatus e) { answers.push_back(e); });
    EXPECT_EQ(answers, (std::vector<EEAStatus>{EEAStatus::InEEA, EEAStatus::InEEA}));
}

TEST_F(ConsentModuleTest, TheDialogAnswerIsReadFromThePrivacySettingsAndReachesTheGameThread) {
    module.Initialize();
    // One module serves both rounds, so the second one fails if the first round's answer is
    // reused.
    for (bool consent : {true, false}) {
        SetConsent(consent);
        std::vector<PrivacyStatus> answers;
        std::thread::id answeredOn;
        module.ShowConsentDialog([&](PrivacyStatus p) {
            answers.push_back(p);
            answeredOn = std::this_thread::get_id();
        });
        auto shown = android->CallsTo("showConsentDialog");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().signature,
                  "(Landroid/app/Activity;Lcom/applovin/sdk/AppLovinUserService$OnConsentDialogDismissListener;)V");
        Dismiss();
        Dismiss(); // a second report answers nothing
        // Both dismissals have finished on the SDK thread by now, yet the caller must see nothing
        // before a frame.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(android->CallsTo("hasUserConsent").back().thread, sdks->sdkThreadId());
        // The second frame gives a duplicate answer the chance to appear; the comparison with a
        // one-element list would then fail.
        Settle(2);
        EXPECT_EQ(answers, std::vector<PrivacyStatus>{consent ? PrivacyStatus::Allowed : PrivacyStatus::Rejected});
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
    }
}

TEST_F(ConsentModuleTest, AnUnreadableAnswerCountsAsUnanswered) {
    module.Initialize();
    android->FailCall("com.applovin.sdk.AppLovinPrivacySettings", "hasUserConsent");
    // Starts as Allowed, so None can only have come from the callback.
    PrivacyStatus answer = PrivacyStatus::Allowed;
    module.ShowConsentDialog([&](PrivacyStatus p) { answer = p; });
    Dismiss();
    Settle();
    EXPECT_EQ(answer, PrivacyStatus::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "consent dialog's answer could not be read"));
}

TEST_F(ConsentModuleTest, TheInertDialogAnswersNoneAtOnce) {
    GDPRConsentMAXAdsModule inert(std::make_unique<GDPRConsentMAXAdsPlugin_Stub>());
    PrivacyStatus answer = PrivacyStatus::Allowed;
    // No frame is stepped before the check, so the stub has to answer within the call.
    inert.ShowConsentDialog([&](PrivacyStatus p) { answer = p; });
    EXPECT_EQ(answer, PrivacyStatus::None);
}

TEST_F(ConsentModuleTest, TheGateCreatesTheModuleByNameAndDecidesThroughTheSdkDialog) {
    UseStandardUnits();
    // The manager creates its module by name during Initialize, so the class must be registered
    // before that.
    GDPRConsentMAXAdsModule::RegisterClass();
    sdks->UpdateSettings([](auto& s) {
        s.automaticCallbacks = true;
        s.consentDialogState = "APPLIES";
        s.consentDialogAnswer = false;
    });
    std::vector<bool> decisions;
    GDPRConsentManager::RegisterConsentedCallback([&](bool granted) { decisions.push_back(granted); });
    GDPRConsentManager::Initialize();
    ASSERT_NE(dynamic_cast<GDPRConsentMAXAdsModule*>(GDPRConsentManager::module()), nullptr);
    // Start-up, dialog and decision pass between the SDK and game threads, so several frames are
    // stepped.
    Settle(4);
    EXPECT_EQ(decisions, std::vector<bool>{false});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GDPRConsentManager::PREF_KEY), static_cast<int>(PrivacyStatus::Rejected));
    EXPECT_EQ(android->CallsTo("showConsentDialog").size(), 1u);
}

} // namespace
} // namespace android_modules_tests
