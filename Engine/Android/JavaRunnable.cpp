/*
 * Presents a C++ action as a Java Runnable: the constructor registers it as the handler of run,
 * which JavaProxy::Invoke looks up.
 */
#include "Engine/Android/JavaRunnable.h"

#include "Engine/Errors/Exceptions.h"

namespace engine::android {

std::shared_ptr<JavaRunnable> JavaRunnable::Make(std::function<void()> action) {
    return std::make_shared<JavaRunnable>(std::move(action));
}

JavaRunnable::JavaRunnable(std::function<void()> action) : JavaProxy("java.lang.Runnable"), _action(std::move(action)) {
    // The member is tested because the parameter has already been moved from.
    if (!_action) throw ArgumentNullException("action");
    OnVoid("run", [this](const JavaArgs&) { _action(); });
}

} // namespace engine::android
