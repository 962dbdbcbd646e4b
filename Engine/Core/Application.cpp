/*
 * Forwards static calls to the current Runtime, which holds the settings and facts they report.
 * The URL opener is kept here instead, as one process-wide function behind its own mutex.
 */
#include "Engine/Core/Application.h"

#include <mutex>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace engine {
namespace {
std::mutex g_openerMutex;
std::function<void(const std::string&)> g_opener;
} // namespace

int Application::targetFrameRate() { return Runtime::Current().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Runtime::Current().SetTargetFrameRate(fps); }
std::string Application::persistentDataPath() { return Runtime::Current().options().persistentDataPath.string(); }
std::string Application::temporaryCachePath() { return Runtime::Current().options().temporaryCachePath.string(); }
std::string Application::identifier() { return Runtime::Current().options().identifier; }
std::string Application::version() { return Runtime::Current().options().version; }
std::string Application::systemLanguage() { return Runtime::Current().options().systemLanguage; }

void Application::OpenURL(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It is case-sensitive: an upper-case scheme is refused as well.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Debug::LogWarning("OpenURL refused an address that is not http or https: '" + url + "'");
        return;
    }
    std::function<void(const std::string&)> opener;
    {
        std::lock_guard lock(g_openerMutex);
        // Copied so that the opener runs with the mutex free; an opener that calls SetUrlOpener
        // would otherwise lock it twice on one thread.
        opener = g_opener;
    }
    if (opener) opener(url);
    else Debug::Log("OpenURL: " + url);
}

// Replaces the earlier opener; passing an empty function returns OpenURL to logging only.
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    std::lock_guard lock(g_openerMutex);
    g_opener = std::move(opener);
}

bool Application::isPaused() { return Runtime::Current().applicationPaused(); }
void Application::Quit() { Runtime::Current().Quit(); }

int QualitySettings::vSyncCount() { return Runtime::Current().vSyncCount(); }
void QualitySettings::SetVSyncCount(int count) { Runtime::Current().SetVSyncCount(count); }

int Screen::width() { return Runtime::Current().options().screenWidth; }
int Screen::height() { return Runtime::Current().options().screenHeight; }
// Changes just the numbers that width() and height() read back; no window is resized here.
void Screen::SetSize(int width, int height) {
    auto& options = const_cast<RuntimeOptions&>(Runtime::Current().options());
    options.screenWidth = width;
    options.screenHeight = height;
}

} // namespace engine
