#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Torvask {

class NativeUtilsPlugin;

/// Device facilities of the kit: folders, version, screen, web addresses, language, the store
/// page and review prompt, alerts and haptics. Each call goes to the platform's plugin on the
/// calling thread; nothing is caught, so a plugin's failure reaches the caller.
class NativeUtils {
public:
    /// Kinds of haptic feedback.
    enum class FeedbackType : std::int32_t {
        ImpactLight = 0,
        ImpactMedium = 1,
        ImpactHeavy = 2,
        NotificationSuccess = 3,
        NotificationWarning = 4,
        NotificationError = 5,
        Selection = 6,
    };

    NativeUtils() = delete;

    /// Installs the platform's plugin (the game's boot, once, before the first call; null goes
    /// back to the stub). Game thread.
    static void SetPlugin(std::unique_ptr<NativeUtilsPlugin> platformPlugin);

    /// The app's own data folder.
    static std::string GetDataDirectory();
    /// The app's cache folder.
    static std::string GetCacheDirectory();
    /// The app's version name; may be empty.
    static std::string GetVersion();
    /// The app's build number as text.
    static std::string GetBuildNumber();
    /// Screen width in density-independent units.
    static float GetWidth();
    /// Screen height in density-independent units.
    static float GetHeight();
    /// Pixels per density-independent unit.
    static float GetScale();
    /// Height of the unsafe band at the top of the screen.
    static float GetSafeAreaTop();
    /// Height of the unsafe band at the bottom of the screen.
    static float GetSafeAreaBottom();
    /// Opens `url` in the system's browser (only http and https addresses are opened).
    static void ShowWebView(const std::string& url);
    /// The device language (the platform's own form: a code on Android, an English name here).
    static std::string GetLanguage();
    /// Opens this app's store page.
    static void OpenReview();
    /// Asks the user to review this app; `callback` (may be empty) gets true after the store page
    /// opened from the positive button, false for the negative one, and nothing when the dialog is
    /// dismissed or the platform has no dialog.
    static void OpenReviewDialog(const std::string& title, const std::string& message, const std::string& okButton,
                                 const std::string& cancelButton, std::function<void(bool)> callback = {});
    /// Shows a one-button alert (where the platform has one).
    static void Alert(const std::string& title, const std::string& message);
    /// Whether the platform can vibrate for feedback.
    static bool IsHapticFeedbackSupported();
    /// Plays the vibration of `type` (where supported; other values do nothing).
    static void HapticFeedback(FeedbackType type);
};

} // namespace Torvask
