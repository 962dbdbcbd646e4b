/*
 * Checks how the Android plugin turns display metrics into screen sizes, and which metrics call it
 * uses at two API levels, with the values set on the simulated runtime.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/NativeUtils/NativeUtilsPlugin_Android.h"
#include "AndroidModulesFixture.h"

namespace android_modules_tests {
namespace {

// The package facts, haptics and dialogs run on both hosts: ModuleRoadTests.cpp and the JNI tests.
class NativeUtilsAndroidThreads : public AndroidModulesTest {
protected:
    NativeUtilsPlugin_Android plugin;
};

TEST_F(NativeUtilsAndroidThreads, ScreenSizesDivideThePixelsByTheScaledDensity) {
    android->UpdateSettings([](auto& s) {
        s.widthPixels = 1080;
        s.heightPixels = 1920;
        // The two densities differ to show which one divides: 1080 / 3 = 360, while density would
        // give 540.
        s.scaledDensity = 3.0f;
        s.density = 2.0f;
    });
    EXPECT_FLOAT_EQ(plugin.GetWidth(), 360.0f);
    EXPECT_FLOAT_EQ(plugin.GetHeight(), 640.0f);
    EXPECT_FLOAT_EQ(plugin.GetScale(), 3.0f);
    // Each of the three getters reads the metrics anew.
    EXPECT_EQ(android->CallsTo("getRealMetrics").size(), 3u);
    android->UpdateSettings([](auto& s) { s.sdkInt = 16; });
    plugin.GetScale();
    EXPECT_EQ(android->CallsTo("getMetrics").size(), 1u);
}

} // namespace
} // namespace android_modules_tests
