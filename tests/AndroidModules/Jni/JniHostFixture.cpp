/*
 * Starts one Java VM for the whole process and lends its host to each test, installing it in the
 * bridge beforehand and removing it afterwards.
 */
#include "JniHostFixture.h"

#include <mutex>

#include "Engine/Android/AndroidBridge.h"

namespace android_jni_tests {

std::shared_ptr<engine::android::JniJavaHost> JniHostTest::Host() {
    static std::once_flag once;
    static std::shared_ptr<engine::android::JniJavaHost> shared;
    // If Start throws, call_once leaves the flag unset, so the next test tries again.
    std::call_once(once, [] {
        engine::android::JniHostOptions options;
        options.classPath = VORTANE_ANDROID_STANDINS_JAR;
        // A small heap, so that objects kept alive by leaked local references run it out.
        options.jvmOptions = {"-Xmx128m", "-XX:ErrorFile=/tmp/vortane-jvm-crash-%p.log"};
        options.activityClass = "android.app.Activity";
        options.recordCalls = true;
        shared = engine::android::JniJavaHost::Start(options);
    });
    return shared;
}

void JniHostTest::SetUp() {
    host = Host();
    engine::android::AndroidBridge::SetHost(host);
    activity = engine::android::AndroidBridge::CurrentActivity();
    // Cleared last, so a test's exact call counts leave out earlier tests and the activity lookup
    // above.
    host->ClearCalls();
}

void JniHostTest::TearDown() { engine::android::AndroidBridge::SetHost(nullptr); }

} // namespace android_jni_tests
