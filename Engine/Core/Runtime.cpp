/*
 * Keeps one process-wide pointer to the current runtime and ties it to object lifetime:
 * construction installs the new runtime and remembers the previous one, destruction puts that one
 * back. The constructor also fills in folders the options left empty. Pause and quit are flags
 * here, passed on to the behaviours only when they change.
 */
#include "Engine/Core/Runtime.h"

#include <cstdlib>

#include "Engine/Core/PlayerPrefs.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;

std::filesystem::path DefaultDataPath() {
    if (const char* env = std::getenv("VORTANE_DATA")) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vortane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "vortane";
    return std::filesystem::temp_directory_path() / "vortane";
}

std::filesystem::path DefaultAssetsPath() {
    if (const char* env = std::getenv("VORTANE_ASSETS")) return env;
    return std::filesystem::current_path() / "assets";
}
} // namespace

Runtime::Runtime(RuntimeOptions options)
    : _options(std::move(options)), _previous(g_current), _gameThread(std::this_thread::get_id()) {
    if (_options.assetsPath.empty()) _options.assetsPath = DefaultAssetsPath();
    if (_options.persistentDataPath.empty()) _options.persistentDataPath = DefaultDataPath();
    // Must follow the line that settles the data path: with that at /data, an unset cache folder
    // becomes /data/cache.
    if (_options.temporaryCachePath.empty()) _options.temporaryCachePath = _options.persistentDataPath / "cache";
    g_current = this;
}

Runtime::~Runtime() {
    // Work still away on other threads can no longer come back to this runtime.
    _gameQueue->Close();
    // Free every object with the full destruction sequence so that tokens and hooks run.
    _scenes.FreeAll();
    // Restored last, so code run by FreeAll can still reach this runtime through Current(). Nested
    // runtimes must end in reverse order of construction for the pointer to return correctly.
    g_current = _previous;
}

Runtime& Runtime::Current() {
    if (!g_current) throw InvalidOperationException("No engine Runtime exists; construct one first.");
    return *g_current;
}

Runtime* Runtime::TryCurrent() noexcept { return g_current; }

PlayerPrefs& Runtime::prefs() {
    if (!_prefs) _prefs = std::make_unique<PlayerPrefs>(_options.persistentDataPath / "prefs.json");
    return *_prefs;
}

void Runtime::StepFrames(int frames, float unscaledDeltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(unscaledDeltaSeconds);
}

void Runtime::SetApplicationPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    _behaviours.NotifyPause(paused);
}

void Runtime::Quit() {
    if (_quitRequested) return;
    // Set before the notification, so a Quit() called from a quit handler returns at once.
    _quitRequested = true;
    _behaviours.NotifyQuit();
}

} // namespace engine
