/*
 * Routes each static device call to a single plugin object held for the process. Every call
 * fetches the plugin anew through plugin(), which fills an empty slot with the stub, so a plugin
 * installed later serves all calls after it. The review calls also add the application's
 * identifier, which callers do not pass.
 */
#include "Managers/NativeUtils/NativeUtils.h"

#include <memory>

#include "Engine/Core/Application.h"
#include "Managers/NativeUtils/NativeUtilsPlugin.h"
#include "Managers/NativeUtils/NativeUtilsPlugin_Stub.h"

namespace Torvask {
namespace {
// The platform's plugin, installed by the game's boot; until then the stub answers from the engine.
std::unique_ptr<NativeUtilsPlugin>& installed() {
    // A function-local static is built on first use, so the slot is ready even if another file's
    // static initializer reaches it first.
    static std::unique_ptr<NativeUtilsPlugin> instance;
    return instance;
}
NativeUtilsPlugin& plugin() {
    auto& instance = installed();
    // The stub stays in the slot once made, so later calls reuse it until SetPlugin replaces it.
    if (!instance) instance = std::make_unique<NativeUtilsPlugin_Stub>();
    return *instance;
}
} // namespace

// Assigning destroys the previous plugin, so no call may still be running on it. After null the
// slot is empty and the next call makes a new stub.
void NativeUtils::SetPlugin(std::unique_ptr<NativeUtilsPlugin> platformPlugin) { installed() = std::move(platformPlugin); }

std::string NativeUtils::GetDataDirectory() { return plugin().GetDataDirectory(); }
std::string NativeUtils::GetCacheDirectory() { return plugin().GetCacheDirectory(); }
std::string NativeUtils::GetVersion() { return plugin().GetVersion(); }
std::string NativeUtils::GetBuildNumber() { return plugin().GetBuildNumber(); }
float NativeUtils::GetWidth() { return plugin().GetWidth(); }
float NativeUtils::GetHeight() { return plugin().GetHeight(); }
float NativeUtils::GetScale() { return plugin().GetScale(); }
float NativeUtils::GetSafeAreaTop() { return plugin().GetSafeAreaTop(); }
float NativeUtils::GetSafeAreaBottom() { return plugin().GetSafeAreaBottom(); }
void NativeUtils::ShowWebView(const std::string& url) { plugin().ShowWebView(url); }
std::string NativeUtils::GetLanguage() { return plugin().GetLanguage(); }
void NativeUtils::OpenReview() { plugin().OpenReview(engine::Application::identifier()); }

void NativeUtils::OpenReviewDialog(const std::string& title, const std::string& message, const std::string& okButton,
                                   const std::string& cancelButton, std::function<void(bool)> callback) {
    // The callback is moved on to the plugin, which alone decides whether and when it runs.
    plugin().OpenReviewDialog(engine::Application::identifier(), title, message, okButton, cancelButton, std::move(callback));
}

void NativeUtils::Alert(const std::string& title, const std::string& message) { plugin().Alert(title, message); }
bool NativeUtils::IsHapticFeedbackSupported() { return plugin().IsHapticFeedbackSupported(); }
void NativeUtils::HapticFeedback(FeedbackType type) { plugin().HapticFeedback(type); }

} // namespace Torvask
