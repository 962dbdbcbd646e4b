/*
 * Starts the ad SDK on the desktop host with and without the environment variable that places the
 * user in the EEA, and compares the consent dialog state reported each time. DesktopStartState
 * makes a new host per run, installs it in the bridge, waits for the report, then shuts it down
 * and puts the previous host back.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "AndroidModules/Simulated/SimulatedVendorSdks.h"
#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Android/JavaProxy.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"

using namespace engine::android;

namespace {

/// Notes the consent dialog state the ad SDK's start-up reports.
class Started final : public JavaProxy {
public:
    Started() : JavaProxy("com.applovin.sdk.AppLovinSdk$SdkInitializationListener") {
        OnVoid("onSdkInitialized", [this](const JavaArgs& args) {
            state = args.Object(0).Call<JavaObject>("getConsentDialogState").Call<std::string>("name");
        });
    }
    std::string state;
};

/// The consent dialog state the desktop host's ad SDK reports at start-up.
std::string DesktopStartState() {
    auto host = std::dynamic_pointer_cast<SimulatedAndroidRuntime>(Torvask::SimulatedVendorSdks::MakeDesktopHost());
    auto previous = AndroidBridge::SetHost(host);
    // Held here so that the state can still be read after the host has shut down.
    auto listener = std::make_shared<Started>();
    JavaClass("com.applovin.sdk.AppLovinSdk").CallStatic<JavaObject>("getInstance", AndroidBridge::CurrentActivity()).Call("initializeSdk", listener);
    // The report comes back asynchronously, so the state is read only after this wait.
    host->WaitForIdle();
    EXPECT_TRUE(host->ClassSet<Torvask::SimulatedVendorSdks>()->settings().automaticCallbacks);
    EXPECT_TRUE(host->Calls().empty()) << "the program reads no records: a long run keeps none";
    host->Shutdown();
    AndroidBridge::SetHost(std::move(previous));
    return listener->state;
}

TEST(DesktopAndroidHostThreads, TheDesktopHostAnswersLikeTheVendorsTestModeWithTheUserInTheEeaOnRequest) {
    const char* old = std::getenv("VORTANE_ANDROID_IN_EEA");
    // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv
    // returned. The null check on `old` keeps an unset variable distinct from an empty one when it
    // is restored.
    const std::string kept = old ? old : "";
    ::unsetenv("VORTANE_ANDROID_IN_EEA");
    EXPECT_EQ(DesktopStartState(), "DOES_NOT_APPLY");
    ::setenv("VORTANE_ANDROID_IN_EEA", "1", 1);
    EXPECT_EQ(DesktopStartState(), "APPLIES");
    if (old) ::setenv("VORTANE_ANDROID_IN_EEA", kept.c_str(), 1);
    else ::unsetenv("VORTANE_ANDROID_IN_EEA");
}

} // namespace
