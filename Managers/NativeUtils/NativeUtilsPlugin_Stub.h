#pragma once
#include "Managers/NativeUtils/NativeUtilsPlugin.h"

namespace Torvask {

/// The plugin for platforms without native services: answers from the engine's application
/// facilities (folders, version, screen pixels, language, the address opener); dialogs, alerts
/// and haptics do nothing.
class NativeUtilsPlugin_Stub final : public NativeUtilsPlugin {
public:
    std::string GetDataDirectory() override;
    std::string GetCacheDirectory() override;
    std::string GetVersion() override;
    /// The version name again: the engine has no separate build number.
    std::string GetBuildNumber() override;
    /// Screen width in pixels.
    float GetWidth() override;
    /// Screen height in pixels.
    float GetHeight() override;
    /// Always 1.
    float GetScale() override;
    float GetSafeAreaTop() override;
    float GetSafeAreaBottom() override;
    void ShowWebView(const std::string& url) override;
    /// The engine's system language name ("Japanese").
    std::string GetLanguage() override;
    void OpenReview(const std::string& appId) override;
    /// Nothing; the callback is never called.
    void OpenReviewDialog(const std::string& appId, const std::string& title, const std::string& message,
                          const std::string& okButton, const std::string& cancelButton,
                          std::function<void(bool)> callback) override;
    void Alert(const std::string& title, const std::string& message) override;
    /// Always false.
    bool IsHapticFeedbackSupported() override;
    void HapticFeedback(NativeUtils::FeedbackType type) override;
};

} // namespace Torvask
