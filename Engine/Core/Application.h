#pragma once
#include <functional>
#include <string>

namespace engine {

/// Static access to the current runtime's application facts and settings (game thread).
struct Application {
    /// Target frame rate (-1: platform default).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// The user's data folder (preferences, save data).
    static std::string persistentDataPath();
    /// The cache folder.
    static std::string temporaryCachePath();
    /// Package identifier ("com.vortane.runner").
    static std::string identifier();
    /// Application version text.
    static std::string version();
    /// The system language's English name ("English").
    static std::string systemLanguage();
    /// Opens `url` in the system's browser; only http and https addresses are opened (others
    /// are refused with a warning). The desktop app installs the opener; without one the request
    /// is only logged.
    static void OpenURL(const std::string& url);
    /// Installs the function that opens addresses (the desktop app; tests record with it).
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    /// Whether the application is paused.
    static bool isPaused();
    /// Asks the application to quit.
    static void Quit();
};

/// Vertical sync settings.
struct QualitySettings {
    /// Number of vertical blanks to wait per frame (0: off).
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

/// The screen (window) size in pixels.
struct Screen {
    static int width();
    static int height();
    /// Sets the size the runtime reports (the window on resize; tests).
    static void SetSize(int width, int height);
};

} // namespace engine
