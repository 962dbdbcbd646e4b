#pragma once
#include <functional>
#include <memory>

#include "Engine/Android/JavaProxy.h"

namespace engine::android {

/// A "java.lang.Runnable" whose run() calls a C++ action; an error inside the action is logged
/// and never reaches the Java side. What activity.runOnUiThread takes.
class JavaRunnable final : public JavaProxy {
public:
    /// A runnable of `action` (not empty).
    static std::shared_ptr<JavaRunnable> Make(std::function<void()> action);
    explicit JavaRunnable(std::function<void()> action);

private:
    std::function<void()> _action;
};

} // namespace engine::android
