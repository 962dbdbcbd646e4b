#pragma once
#include <functional>
#include <string>

#include "Managers/NativeUtils/NativeUtils.h"

namespace Torvask {

/// The platform side of NativeUtils: one variant per platform, keeping no state between calls.
/// Every operation runs on the calling thread.
class NativeUtilsPlugin {
public:
    /// The prefix of an app's page in the store; the app id follows it.
    static constexpr const char* StorePagePrefix = "https://play.google.com/store/apps/details?id=";

    virtual ~NativeUtilsPlugin() = default;

    /// The app's own data folder.
    virtual std::string GetDataDirectory() = 0;
    /// The app's cache folder.
    virtual std::string GetCacheDirectory() = 0;
    /// The app's version name.
    virtual std::string GetVersion() = 0;
    /// The app's build number as text.
    virtual std::string GetBuildNumber() = 0;
    /// Screen width in density-independent units.
    virtual float GetWidth() = 0;
    /// Screen height in density-independent units.
    virtual float GetHeight() = 0;
    /// Pixels per density-independent unit.
    virtual float GetScale() = 0;
    /// Height of the unsafe band at the top.
    virtual float GetSafeAreaTop() = 0;
    /// Height of the unsafe band at the bottom.
    virtual float GetSafeAreaBottom() = 0;
    /// Opens `url` with the engine's address opener.
    virtual void ShowWebView(const std::string& url) = 0;
    /// The device language.
    virtual std::string GetLanguage() = 0;
    /// Opens the store page of `appId`.
    virtual void OpenReview(const std::string& appId) = 0;
    /// The review prompt for `appId`; see NativeUtils::OpenReviewDialog.
    virtual void OpenReviewDialog(const std::string& appId, const std::string& title, const std::string& message,
                                  const std::string& okButton, const std::string& cancelButton,
                                  std::function<void(bool)> callback) = 0;
    /// A one-button alert.
    virtual void Alert(const std::string& title, const std::string& message) = 0;
    /// Whether haptic feedback is available.
    virtual bool IsHapticFeedbackSupported() = 0;
    /// Plays the vibration of `type`.
    virtual void HapticFeedback(NativeUtils::FeedbackType type) = 0;
};

} // namespace Torvask
