#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "Engine/Android/Jni/JniJavaHost.h"
#include "Engine/Android/JavaObject.h"

namespace android_jni_tests {

/// The process's one Java VM with the stand-in classes, started by the first test that needs it
/// and shared by all (JNI allows one VM per process). Each test gets it installed in the bridge
/// and an empty call record.
class JniHostTest : public ::testing::Test {
public:
    /// The shared host (started on first use; recording on, a small heap, an activity).
    static std::shared_ptr<engine::android::JniJavaHost> Host();

protected:

    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<engine::android::JniJavaHost> host;
    engine::android::JavaObject activity;
};

} // namespace android_jni_tests
