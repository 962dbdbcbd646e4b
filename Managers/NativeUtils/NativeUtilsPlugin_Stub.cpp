/*
 * Answers device queries from the engine's application and screen values, for use when no platform
 * plugin is installed. Web and store pages go through the engine's address opener, while dialogs,
 * alerts and haptics do nothing.
 */
#include "Managers/NativeUtils/NativeUtilsPlugin_Stub.h"

#include "Engine/Core/Application.h"

namespace Torvask {

std::string NativeUtilsPlugin_Stub::GetDataDirectory() { return engine::Application::persistentDataPath(); }
std::string NativeUtilsPlugin_Stub::GetCacheDirectory() { return engine::Application::temporaryCachePath(); }
std::string NativeUtilsPlugin_Stub::GetVersion() { return engine::Application::version(); }
// The engine's version text serves here too, so this equals GetVersion and need not be a plain
// number.
std::string NativeUtilsPlugin_Stub::GetBuildNumber() { return engine::Application::version(); }
float NativeUtilsPlugin_Stub::GetWidth() { return static_cast<float>(engine::Screen::width()); }
float NativeUtilsPlugin_Stub::GetHeight() { return static_cast<float>(engine::Screen::height()); }
// A scale of 1 matches the unconverted width and height above: a screen 1080 wide reports 1080
// units.
float NativeUtilsPlugin_Stub::GetScale() { return 1.0f; }
float NativeUtilsPlugin_Stub::GetSafeAreaTop() { return 0.0f; }
float NativeUtilsPlugin_Stub::GetSafeAreaBottom() { return 0.0f; }
void NativeUtilsPlugin_Stub::ShowWebView(const std::string& url) { engine::Application::OpenURL(url); }
std::string NativeUtilsPlugin_Stub::GetLanguage() { return engine::Application::systemLanguage(); }
void NativeUtilsPlugin_Stub::OpenReview(const std::string& appId) { engine::Application::OpenURL(StorePagePrefix + appId); }
// The callback is dropped without being called, so callers must not wait for an answer.
void NativeUtilsPlugin_Stub::OpenReviewDialog(const std::string&, const std::string&, const std::string&,
                                              const std::string&, const std::string&, std::function<void(bool)>) {}
void NativeUtilsPlugin_Stub::Alert(const std::string&, const std::string&) {}
bool NativeUtilsPlugin_Stub::IsHapticFeedbackSupported() { return false; }
void NativeUtilsPlugin_Stub::HapticFeedback(NativeUtils::FeedbackType) {}

} // namespace Torvask
